// The operator's signature of a client: its URL, the reading of its body,
// the keys of the build option, and the verification of real files signed
// with keys made here.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "support/sandbox.h"
#include "update/client_signature.h"

namespace vostra {
namespace {

// An Ed25519 key pair of the test's own, and signatures made with it.
class TestSigner {
public:
    TestSigner() {
        // Every construction makes a fresh Ed25519 key pair, so two signers in one test hold
        // different keys.
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        EVP_PKEY_keygen_init(ctx);
        EVP_PKEY_keygen(ctx, &key_);
        EVP_PKEY_CTX_free(ctx);
    }
    ~TestSigner() { EVP_PKEY_free(key_); }
    // Copying is deleted so that the key is freed by one destructor only.
    TestSigner(const TestSigner&) = delete;
    TestSigner& operator=(const TestSigner&) = delete;

    Ed25519PublicKey PublicKey() const {
        Ed25519PublicKey out{};
        // On input, size is the array's capacity; the raw public key is copied straight into the
        // fixed-size array.
        size_t size = out.size();
        EVP_PKEY_get_raw_public_key(key_, out.data(), &size);
        return out;
    }
    Ed25519Signature Sign(const std::string& message) const {
        Ed25519Signature out{};
        size_t size = out.size();
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        // Ed25519 is signed in one shot, so the digest argument is null. EVP_DigestSign then signs
        // the whole message in one call.
        EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key_);
        EVP_DigestSign(ctx, out.data(), &size, reinterpret_cast<const unsigned char*>(message.data()),
                       message.size());
        EVP_MD_CTX_free(ctx);
        return out;
    }

private:
    EVP_PKEY* key_ = nullptr;
};

std::string Base64(const Ed25519Signature& signature) {
    // EVP_EncodeBlock writes 4 characters per 3-byte group plus a trailing NUL. For 64 bytes that
    // is 4 * 22 + 1 = 89 bytes. The result is then cut to the returned length, 88.
    std::string out(4 * ((signature.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), signature.data(),
                                  static_cast<int>(signature.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string Raw(const Ed25519Signature& signature) {
    // The signature's bytes as they are, with no encoding.
    return std::string(reinterpret_cast<const char*>(signature.data()), signature.size());
}

TEST(SignatureUrl, SigGoesAfterThePathBeforeQueryAndFragment) {
    EXPECT_EQ(SignatureUrlFor("http://h/d/kxvstr.exe"), "http://h/d/kxvstr.exe.sig");
    // Blanks and line ends around the URL are dropped.
    EXPECT_EQ(SignatureUrlFor(" http://h/d/c.exe\r\n"), "http://h/d/c.exe.sig");
    // With a query, ".sig" goes onto the path before the '?', and the query is kept.
    EXPECT_EQ(SignatureUrlFor("http://h/get?f=c.exe&v=2"), "http://h/get.sig?f=c.exe&v=2");
    EXPECT_EQ(SignatureUrlFor("http://h/c.exe#part"), "http://h/c.exe.sig#part");
    // A '?' after '#' belongs to the fragment, so ".sig" still goes before the '#'.
    EXPECT_EQ(SignatureUrlFor("http://h/c.exe#a?b"), "http://h/c.exe.sig#a?b");
}

TEST(SignatureBody, Base64WithOrWithoutPaddingAndBlanksOrRawBytes) {
    Ed25519Signature signature{};
    for (size_t i = 0; i < signature.size(); ++i) signature[i] = static_cast<uint8_t>(i * 7 + 3);
    const std::string b64 = Base64(signature);
    // A 64-byte signature encodes to 88 characters. Its last group holds one byte, so it ends in
    // "==".
    ASSERT_EQ(b64.size(), 88u);
    EXPECT_EQ(ParseDetachedSignature(b64), signature);
    // Without the "==", the 86 characters must still read as the same signature.
    EXPECT_EQ(ParseDetachedSignature(b64.substr(0, 86)), signature) << "padding is optional";
    // Spaces, CR, LF and tabs are ignored anywhere, including inside the encoding.
    EXPECT_EQ(ParseDetachedSignature(" " + b64.substr(0, 40) + "\r\n\t" + b64.substr(40) + "\n"), signature);
    // A body of exactly 64 bytes that is not Base64 is taken as the raw signature.
    EXPECT_EQ(ParseDetachedSignature(Raw(signature)), signature);
}

TEST(SignatureBody, AnythingElseIsMalformed) {
    Ed25519Signature signature{};
    signature.fill(0xA5);
    const std::string b64 = Base64(signature);
    EXPECT_FALSE(ParseDetachedSignature(""));
    // Eighty characters decode to only 60 bytes.
    EXPECT_FALSE(ParseDetachedSignature(b64.substr(0, 80))) << "truncated";
    EXPECT_FALSE(ParseDetachedSignature(b64 + "AAAA")) << "too long";
    EXPECT_FALSE(ParseDetachedSignature(Raw(signature).substr(0, 63))) << "63 raw bytes";
    EXPECT_FALSE(ParseDetachedSignature(Raw(signature) + "x")) << "65 raw bytes";
    // Eighty-six characters need "==", so a single '=' is refused.
    EXPECT_FALSE(ParseDetachedSignature(b64.substr(0, 86) + "=")) << "wrong padding";
    EXPECT_FALSE(ParseDetachedSignature("=" + b64.substr(0, 86))) << "padding first";
    std::string bad = b64;
    // '*' is outside the Base64 alphabet.
    bad[10] = '*';
    EXPECT_FALSE(ParseDetachedSignature(bad));
}

TEST(PublicKeyList, HexKeysSeparatedBySemicolonsOrNone) {
    const std::string a(64, 'a'), b = "0123456789ABCDEF0123456789abcdef0123456789ABCDEF0123456789abcdef";
    // Both "none" and an empty string give an empty list rather than a failure.
    EXPECT_EQ(ParsePublicKeyList("none")->size(), 0u);
    EXPECT_EQ(ParsePublicKeyList("")->size(), 0u);
    const auto keys = ParsePublicKeyList(a + ";" + b);
    ASSERT_TRUE(keys);
    ASSERT_EQ(keys->size(), 2u);
    // Sixty-four 'a' digits make every key byte 0xAA.
    EXPECT_EQ((*keys)[0][0], 0xAA);
    // The second key mixes upper- and lower-case digits, so the reading ignores case: the first
    // byte is 0x01 and the last is 0xEF.
    EXPECT_EQ((*keys)[1][0], 0x01);
    EXPECT_EQ((*keys)[1][31], 0xEF);
    EXPECT_FALSE(ParsePublicKeyList(a.substr(1))) << "63 digits";
    EXPECT_FALSE(ParsePublicKeyList(a + ";")) << "an empty entry";
    EXPECT_FALSE(ParsePublicKeyList("g" + a.substr(1))) << "not hexadecimal";
    // "none" is accepted only as the whole value, never as an entry beside keys.
    EXPECT_FALSE(ParsePublicKeyList(a + ";none"));
}

// The fuzzer's corpus, replayed: whatever is read back from its own Base64
// and raw forms is the same signature.
TEST(SignatureBody, FuzzCorpusReadsBackTheSame) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VOSTRA_SIGNATURE_CORPUS_DIR)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ++files;
        const auto signature = ParseDetachedSignature(body);
        // The key-list reading is run on each body too, though its result is not checked.
        ParsePublicKeyList(body);
        if (!signature) continue;
        // Every signature read from a corpus file must survive re-encoding as Base64 and as raw
        // bytes.
        EXPECT_EQ(ParseDetachedSignature(Base64(*signature)), signature) << entry.path();
        EXPECT_EQ(ParseDetachedSignature(Raw(*signature)), signature) << entry.path();
    }
    // The test fails if the corpus directory holds no files, so an empty corpus cannot pass
    // silently.
    EXPECT_GT(files, 0);
}

class FileSignature : public test::Sandbox {};

TEST_F(FileSignature, OnlyTheSignedBytesUnderAConfiguredKeyVerify) {
    TestSigner operator_key, other_key;
    // "\x7f" and "ELF" are separate literals; written together, the hex escape would also take in
    // 'E' as a digit. The 100000 'x' bytes make the file large.
    const std::string client = "\x7f" "ELF a client of the operator's" + std::string(100000, 'x');
    const std::string path = Root() + "/client";
    WriteFile(path, client);
    const Ed25519Signature good = operator_key.Sign(client);

    EXPECT_TRUE(VerifyFileSignature(path, good, {operator_key.PublicKey()}));
    // A key rolled over: the old and the new key are both configured.
    EXPECT_TRUE(VerifyFileSignature(path, good, {other_key.PublicKey(), operator_key.PublicKey()}));
    EXPECT_FALSE(VerifyFileSignature(path, good, {other_key.PublicKey()})) << "another key";
    EXPECT_FALSE(VerifyFileSignature(path, operator_key.Sign(client + "!"), {operator_key.PublicKey()}))
        << "a signature of another file";
    // An empty key list verifies nothing.
    EXPECT_FALSE(VerifyFileSignature(path, good, {})) << "no key";
    // The same name now holds one byte fewer, so the signature of the full content must fail.
    WriteFile(path, client.substr(0, client.size() - 1));
    EXPECT_FALSE(VerifyFileSignature(path, good, {operator_key.PublicKey()})) << "a truncated file";
    // A file that does not exist does not verify.
    EXPECT_FALSE(VerifyFileSignature(Root() + "/missing", good, {operator_key.PublicKey()}));

    WriteFile(path, "");
    // Signing and verifying also work for zero bytes.
    EXPECT_TRUE(VerifyFileSignature(path, operator_key.Sign(""), {operator_key.PublicKey()}))
        << "an empty file has a signature too";
}

}  // namespace
}  // namespace vostra
