// The demo operator's login and game pages, fetched the way the login form
// and the game window will fetch them, the game page's script, pictures and
// event log, and its throttled client download.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <regex>
#include <thread>

#include "app/file_version.h"
#include "app/resource_strings.h"
#include "login/login_navigation.h"
#include "login/login_urls.h"
#include "platform/adapter_address.h"
#include "support/http_fetch.h"
#include "support/sandbox.h"
#include "support/wait_until.h"
#include "update/client_signature.h"
#include "update/demo_server_process.h"
#include "update/update_keys.h"

namespace vostra {
namespace {

// A fixed hyphenated address, so the login URL, the form's hidden mac field and the expected
// redirect all carry the same text.
constexpr char kMac[] = "00-1A-2B-3C-4D-5E";

// The text with "&amp;" read back as "&", as the browser reads attributes.
std::string Unescaped(std::string href) {
    // Each pass searches from the start again, so a doubly escaped "&amp;amp;" also ends as "&".
    // Text without "&amp;" comes back unchanged.
    for (size_t at; (at = href.find("&amp;")) != std::string::npos;) href.replace(at, 5, "&");
    return href;
}

// The value of attribute `attr` of the element with id `id`; "" when absent.
std::string AttributeOf(const std::string& page, const std::string& id, const std::string& attr) {
    std::smatch m;
    // The attribute must come after id inside the same tag, because [^>]* stops at the tag's end,
    // and its value cannot hold a quote. For `<form id="login" method="post">` with attr "method"
    // the group is "post". The same attribute written before id is not found, and the result is
    // "".
    const std::regex re("id=\"" + id + "\"[^>]*\\b" + attr + "=\"([^\"]*)\"");
    // Only the first matching element counts. Its value is unescaped before it is returned.
    return std::regex_search(page, m, re) ? Unescaped(m[1].str()) : "";
}

// "vostra_session=<token>" out of a Set-Cookie header.
std::string CookiePairOf(const std::string& set_cookie) {
    // Keeps everything before the first ';'. "vostra_session=ab12; Path=/" gives
    // "vostra_session=ab12". With no ';', find gives npos and the whole header is kept; an absent
    // header gives "".
    return set_cookie.substr(0, set_cookie.find(';'));
}

// The big-endian 32-bit number at `at`.
uint32_t BigEndianAt(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    // Bytes are shifted in most significant first. The unsigned char cast stops bytes of 0x80 and
    // above from sign-extending over the higher bits. Bytes 00 00 00 0D give 13. The caller must
    // leave at least four bytes from `at`.
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The CRC-32 that PNG chunks carry (the one of zlib and zip).
uint32_t Crc32(const std::string& bytes) {
    // Starts from all ones and complements at the end, as the CRC-32 of zlib and PNG does.
    uint32_t crc = 0xffffffffu;
    for (unsigned char c : bytes) {
        crc ^= c;
        // Works one bit at a time, low bit first. When the bit that falls out is 1, the reflected
        // polynomial is xored in.
        for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? (crc >> 1) ^ 0xedb88320u : crc >> 1;
    }
    return ~crc;
}

// Both fields default to 0, so a file with no usable IHDR chunk reports 0x0 and fails the callers'
// size checks.
struct PngSize {
    uint32_t width = 0;
    uint32_t height = 0;
};

// The size in the IHDR chunk of a PNG file whose chunks, each with a
// correct CRC, run from IHDR to IEND; a failure otherwise.
PngSize PngSizeOf(const std::string& png) {
    PngSize size;
    // The PNG signature must fill the first eight bytes; chunks are read from offset 8 either way.
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    std::vector<std::string> types;
    // Each chunk is a 4-byte length, a 4-byte type, `length` data bytes and a 4-byte CRC, 12 bytes
    // besides the data. The walk stops when fewer than 12 bytes remain.
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = BigEndianAt(png, at);
        // A chunk whose data would run past the end stops the walk. The IEND check below then
        // reports the truncation.
        if (at + 12 + length > png.size()) break;
        // The CRC covers the type and the data but not the length field.
        const std::string type_and_data = png.substr(at + 4, 4 + length);
        // The index of the chunk is streamed so a failure names which chunk's CRC was wrong.
        EXPECT_EQ(BigEndianAt(png, at + 8 + length), Crc32(type_and_data)) << types.size();
        types.push_back(type_and_data.substr(0, 4));
        // IHDR data is 13 bytes: width at at+8, height at at+12, then bit depth and colour type at
        // at+16 and at+17. A shorter IHDR is listed but leaves the size at 0x0.
        if (types.back() == "IHDR" && length == 13) {
            size = {BigEndianAt(png, at + 8), BigEndianAt(png, at + 12)};
            EXPECT_EQ(png[at + 16], 8);  // bits per sample
            EXPECT_EQ(png[at + 17], 6);  // RGBA
        }
        // Moves past this chunk. An IHDR of length 13 takes 25 bytes, so the next chunk starts at
        // 8+25=33.
        at += 12 + length;
    }
    // At least one chunk must lie between IHDR and IEND.
    EXPECT_GE(types.size(), 3u);
    // The empty() guards keep front() and back() off an empty vector when not one chunk could be
    // read.
    EXPECT_EQ(types.empty() ? "" : types.front(), "IHDR");
    EXPECT_EQ(types.empty() ? "" : types.back(), "IEND");
    return size;
}

// Each test gets its own demo server, so the route counts and the event list start empty.
class DemoPages : public ::testing::Test {
protected:
    void SetUp() override {
        // Failing here ends the test before it could talk to a server that isn't running.
        ASSERT_TRUE(server_.Start({}));
        // The earlier value is kept, and had_ tells "unset" apart from "set to empty", so TearDown
        // can restore exactly what was there.
        const char* old = getenv("VOSTRA_OPERATOR_URL");
        if (old) saved_ = old;
        had_ = old != nullptr;
        // The last argument 1 overwrites any value already set.
        setenv("VOSTRA_OPERATOR_URL", server_.url().c_str(), 1);
    }
    void TearDown() override {
        if (had_) setenv("VOSTRA_OPERATOR_URL", saved_.c_str(), 1);
        else unsetenv("VOSTRA_OPERATOR_URL");
    }

    // The body of a GET of a URL on the server; "" unless the answer is a
    // 200 with an HTML body.
    std::string Fetch(const std::string& url) {
        // A zero compare means the URL starts with the server's URL; the rest, taken on the next
        // lines, is the path sent. "<server>/vstr/x?y" is sent as "/vstr/x?y".
        EXPECT_EQ(url.compare(0, server_.url().size(), server_.url()), 0) << url;
        httplib::Client client(server_.url());
        const auto res = client.Get(url.substr(server_.url().size()));
        if (!res) {
            ADD_FAILURE() << "no answer for " << url;
            return "";
        }
        EXPECT_EQ(res->status, 200) << url;
        // rfind with position 0 is a starts-with test, so "text/html; charset=utf-8" passes.
        EXPECT_EQ(res->get_header_value("Content-Type").rfind("text/html", 0), 0u);
        // A non-200 answer gives "", so the callers' find checks fail instead of searching an
        // error page.
        return res->status == 200 ? res->body : "";
    }

    // The play link of a login page, made absolute as the browser does.
    std::string PlayLinkOf(const std::string& page) {
        std::smatch m;
        // Matches only when href directly follows id="play" in the tag, a stricter form than
        // AttributeOf.
        if (!std::regex_search(page, m, std::regex("<a id=\"play\" href=\"([^\"]*)\""))) return "";
        std::string href = m[1].str();
        for (size_t at; (at = href.find("&amp;")) != std::string::npos;) href.replace(at, 5, "&");
        // The href is taken as root-relative; prefixing the server's URL makes it absolute.
        return server_.url() + href;
    }

    // The login form of this machine's page, filled in and posted to the
    // form's action.
    httplib::Result PostLogin(const std::string& user, const std::string& password) {
        // The page is fetched first so the form's own method and action are used. That fetch also
        // counts as one login-page request, which the stats test relies on.
        const std::string page = Fetch(ComposeLoginUrl(LoadResString(IDS_LOGIN_URL), kMac));
        EXPECT_EQ(AttributeOf(page, "login", "method"), "post");
        httplib::Client client(server_.url());
        // The body is form-encoded with user, password and the same mac the page was asked for.
        return client.Post(AttributeOf(page, "login", "action").c_str(),
                           httplib::Params{{"user", user}, {"password", password}, {"mac", kMac}});
    }

    // The game page fetched with the given Cookie header ("" for none).
    std::string GamePageWithCookie(const std::string& cookie) {
        httplib::Client client(server_.url());
        httplib::Headers headers;
        // An empty cookie sends no Cookie header at all, not an empty one.
        if (!cookie.empty()) headers.emplace("Cookie", cookie);
        // Always the same game-page path, so only the cookie decides the session answer.
        const auto res = client.Get("/vstr/play_gamecode?mac=x&user=ann", headers);
        return res && res->status == 200 ? res->body : "";
    }

    // The Cookie header of a fresh login.
    std::string SessionCookie() {
        // An empty password is enough for a session; an account name is what the server requires.
        const auto res = PostLogin("ann", "");
        EXPECT_TRUE(res && res->status == 303);
        // Without an answer the cookie is "", so callers get a page without a session.
        return res ? CookiePairOf(res->get_header_value("Set-Cookie")) : "";
    }

    // A GET on the server with the given headers; fails the test without
    // an answer.
    httplib::Result Get(const std::string& path, const httplib::Headers& headers = {}) {
        // The result is returned even when empty. Callers that dereference it rely on the EXPECT
        // here to name the path.
        auto res = httplib::Client(server_.url()).Get(path.c_str(), headers);
        EXPECT_TRUE(res) << path;
        return res;
    }

    // Reports a page event the way the game page's script does.
    void PostEvent(const std::string& query) {
        // The event travels in the query string of a POST with no body; the server answers 204
        // with no content.
        const auto res = httplib::Client(server_.url()).Post(("/demo/event?" + query).c_str());
        ASSERT_TRUE(res) << query;
        EXPECT_EQ(res->status, 204) << query;
    }

    // The count of `route` in the server's request counts; -1 when absent.
    long CountOf(const std::string& route) {
        httplib::Client client(server_.url());
        const auto res = client.Get("/demo/stats");
        if (!res || res->status != 200) return -1;
        std::smatch m;
        // The route must start a line and its count must end with a newline. So "game-page" does
        // not match a longer route that only begins with it. m[2] is the number, since group 1 is
        // the line anchor. A body "login-page 1\n" gives 1.
        const std::regex line("(^|\n)" + route + " ([0-9]+)\n");
        return std::regex_search(res->body, m, line) ? std::stol(m[2].str()) : -1;
    }

    test::DemoServerProcess server_;
    std::string saved_;
    bool had_ = false;
};

TEST_F(DemoPages, LoginPageShowsTheAddressAndItsPlayLinkIsHandedOver) {
    // The address is written out rather than kMac, so the test also pins the text the page shows.
    const std::string page =
        Fetch(ComposeLoginUrl(LoadResString(IDS_LOGIN_URL), "00-1A-2B-3C-4D-5E"));
    EXPECT_NE(page.find("<span id=\"mac\">00-1A-2B-3C-4D-5E</span>"), std::string::npos) << page;

    const std::string play = PlayLinkOf(page);
    ASSERT_TRUE(IsPlayLink(play)) << play;
    // The link must be handed over unchanged, and fetching it must show the same address.
    ASSERT_EQ(PlayLinkToHandOver(play), play);
    const std::string game = Fetch(play);
    EXPECT_NE(game.find("<span id=\"mac\">00-1A-2B-3C-4D-5E</span>"), std::string::npos) << game;
}

TEST_F(DemoPages, ThisMachinesLoginPageIsServed) {
    const std::string page = Fetch(LoginPageUrl());
    // An empty address from the machine is shown as "(unknown)", as the next test checks directly.
    const std::string mac = GetMacAddress();
    EXPECT_NE(page.find("<span id=\"mac\">" + (mac.empty() ? "(unknown)" : mac) + "</span>"),
              std::string::npos)
        << page;
}

TEST_F(DemoPages, EmptyAddressIsAnUnknownMachine) {
    const std::string page = Fetch(ComposeLoginUrl(LoadResString(IDS_LOGIN_URL), ""));
    EXPECT_NE(page.find("<span id=\"mac\">(unknown)</span>"), std::string::npos) << page;
    EXPECT_TRUE(IsPlayLink(PlayLinkOf(page)));
}

TEST_F(DemoPages, ReceivedTextIsShownNotRun) {
    const std::string base = LoadResString(IDS_LOGIN_URL);
    // The mac path segment carries percent-encoded markup. The page must show it as escaped text
    // and not as a tag.
    const std::string page = Fetch(base + "mac/%3Cimg%20src%3Dx%20onerror%3Dalert(1)%3E/");
    EXPECT_EQ(page.find("<img"), std::string::npos) << page;
    EXPECT_NE(page.find("&lt;img src=x onerror=alert(1)&gt;"), std::string::npos) << page;

    const std::string game =
        Fetch(server_.url() + "/vstr/play_gamecode?mac=x&user=%22%3E%3Cb%3Eme%3C%2Fb%3E");
    EXPECT_EQ(game.find("<b>"), std::string::npos) << game;
    EXPECT_NE(game.find("&quot;&gt;&lt;b&gt;me"), std::string::npos) << game;
}

TEST_F(DemoPages, LoginSetsALastingSessionCookieAndSendsThePlayerToPlay) {
    const auto res = PostLogin("ann.lee", "s3cret");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 303);
    // regex_match checks the whole header: a token of at least 16 lowercase hex digits, and a
    // Max-Age of 86400 seconds, one day.
    EXPECT_TRUE(std::regex_match(
        res->get_header_value("Set-Cookie"),
        std::regex("vostra_session=[0-9a-f]{16,}; Path=/; Max-Age=86400; HttpOnly")))
        << res->get_header_value("Set-Cookie");

    const std::string location = res->get_header_value("Location");
    // The redirect keeps the account and the address but never the password, which the next line
    // checks.
    EXPECT_EQ(location, std::string("/vstr/play_gamecode?mac=") + kMac + "&user=ann.lee");
    EXPECT_EQ(location.find("s3cret"), std::string::npos);
    EXPECT_TRUE(IsPlayLink(server_.url() + location)) << location;
}

TEST_F(DemoPages, EmptyAccountIsAskedAgainWithoutASession) {
    const auto res = PostLogin("", "s3cret");
    ASSERT_TRUE(res);
    // A 200 shows the form again with an error, in place of the 303 redirect a good login gets.
    EXPECT_EQ(res->status, 200);
    EXPECT_FALSE(res->has_header("Set-Cookie"));
    EXPECT_NE(res->body.find("id=\"error\""), std::string::npos) << res->body;
    EXPECT_EQ(AttributeOf(res->body, "login", "method"), "post") << res->body;
    // The refused password is not echoed back into the form.
    EXPECT_EQ(res->body.find("s3cret"), std::string::npos);
}

TEST_F(DemoPages, GamePageTellsWhetherTheRequestCarriesASession) {
    const auto res = PostLogin("ann", "");
    ASSERT_TRUE(res);
    const std::string cookie = CookiePairOf(res->get_header_value("Set-Cookie"));

    // The session cookie is found even after another cookie in the same header.
    EXPECT_NE(GamePageWithCookie("lang=en; " + cookie).find("<span id=\"session\">signed in<"),
              std::string::npos);
    EXPECT_NE(GamePageWithCookie("").find("<span id=\"session\">no session<"), std::string::npos);
    // A token this run of the server never issued is no session.
    EXPECT_NE(GamePageWithCookie("vostra_session=0123456789abcdef0123456789abcdef")
                  .find("<span id=\"session\">no session<"),
              std::string::npos);
}

TEST_F(DemoPages, NewsFrameHoldsAPlayLinkThatStaysInTheFrame) {
    const std::string page = Fetch(ComposeLoginUrl(LoadResString(IDS_LOGIN_URL), kMac));
    const std::string src = AttributeOf(page, "news", "src");
    ASSERT_FALSE(src.empty()) << page;
    // The frame's width attribute is checked as well as its source.
    EXPECT_EQ(AttributeOf(page, "news", "width"), "300");

    const std::string news = Fetch(server_.url() + src);
    // target _self keeps the play link inside the frame rather than replacing the page around it.
    EXPECT_EQ(AttributeOf(news, "frame-play", "target"), "_self") << news;
    const std::string play = AttributeOf(news, "frame-play", "href");
    // The frame's link differs from the page's link only by from=frame, and it is still a play
    // link.
    EXPECT_EQ(play, std::string("/vstr/play_gamecode?mac=") + kMac + "&from=frame");
    EXPECT_TRUE(IsPlayLink(server_.url() + play)) << play;
}

TEST_F(DemoPages, NewWindowPlayLinkIsThePlayLink) {
    const std::string page = Fetch(ComposeLoginUrl(LoadResString(IDS_LOGIN_URL), kMac));
    EXPECT_EQ(AttributeOf(page, "play-new", "target"), "_blank") << page;
    // The _blank link resolves to the very same URL as the play link.
    EXPECT_EQ(server_.url() + AttributeOf(page, "play-new", "href"), PlayLinkOf(page));
}

TEST_F(DemoPages, StatsCountTheRequestsOfEachRoute) {
    // Zero at the start, because each test gets a fresh server.
    EXPECT_EQ(CountOf("login-page"), 0);
    // One PostLogin costs one login-page fetch and one login-post, hence the counts of 1 below.
    ASSERT_TRUE(PostLogin("ann", ""));
    GamePageWithCookie("");
    GamePageWithCookie("");
    httplib::Client(server_.url()).Get("/getClientVersion.php?p=orbix&g=vstr&v=1.0.0.0");

    EXPECT_EQ(CountOf("login-page"), 1);
    EXPECT_EQ(CountOf("login-post"), 1);
    // The login page names the news frame, but a plain GET does not fetch it, so news stays 0.
    EXPECT_EQ(CountOf("news"), 0);
    EXPECT_EQ(CountOf("game-page"), 2);
    EXPECT_EQ(CountOf("version"), 1);
    // Asking for the version does not count as a download.
    EXPECT_EQ(CountOf("download"), 0);
}

TEST_F(DemoPages, GamePageWithoutASessionAsksToLogInFirst) {
    const std::string page = GamePageWithCookie("");
    // The page must carry this prompt text and say it has no session.
    EXPECT_NE(page.find("请先登录 (no session)"), std::string::npos) << page;
    EXPECT_NE(page.find("<span id=\"session\">no session<"), std::string::npos) << page;
    // The script runs the game only on a signed-in page.
    EXPECT_NE(page.find("<body data-session=\"0\">"), std::string::npos) << page;
}

TEST_F(DemoPages, SignedInGamePageHoldsTheGameItsLinksAndItsScript) {
    // SessionCookie logs in first, so this page is the signed-in one.
    const std::string page = GamePageWithCookie(SessionCookie());
    EXPECT_EQ(page.find("请先登录"), std::string::npos) << page;
    EXPECT_NE(page.find("<body data-session=\"1\">"), std::string::npos) << page;
    EXPECT_NE(page.find("<canvas id=\"game\""), std::string::npos) << page;
    EXPECT_NE(page.find("<script src=\"/vstr/static/game.js\"></script>"), std::string::npos);

    // The raw attribute, relative, with its "&" written as a reference.
    EXPECT_NE(page.find("<a id=\"guide\" class=\"pin\" href=\"guide.html?x=1&amp;y=2\">"
                        "<img id=\"guide-img\" src=\"/vstr/static/star.png\" width=\"32\" "
                        "height=\"32\""),
              std::string::npos)
        << page;
    // AttributeOf unescapes, so the "&amp;" in the raw attribute reads back as "&".
    EXPECT_EQ(AttributeOf(page, "guide", "href"), "guide.html?x=1&y=2");
    EXPECT_NE(page.find("<a id=\"nohref\" class=\"pin\">no target</a>"), std::string::npos);
    EXPECT_EQ(AttributeOf(page, "outside", "target"), "_blank");
    EXPECT_EQ(AttributeOf(page, "outside", "href"), "/vstr/guide.html?new=1");
    // The pins are placed by id in the page's style; the checks pin their left and top offsets.
    EXPECT_NE(page.find("#guide{left:20px;top:120px;"), std::string::npos);
    EXPECT_NE(page.find("#nohref{left:20px;top:170px;"), std::string::npos);
    EXPECT_NE(page.find("#outside{left:20px;top:200px"), std::string::npos);
    for (const char* id : {"user", "mac", "session"}) {
        EXPECT_NE(page.find(std::string("<span id=\"") + id + "\">"), std::string::npos) << id;
    }
}

TEST_F(DemoPages, GuideLinkLeadsToTheGuidePage) {
    // "guide.html?x=1&y=2" resolved against the game page's URL.
    const std::string guide = Fetch(server_.url() + "/vstr/guide.html?x=1&y=2");
    EXPECT_NE(guide.find("background:#0f1a12"), std::string::npos) << guide;
    EXPECT_NE(guide.find("<a id=\"back\""), std::string::npos) << guide;
    // The echoed query is escaped, so its "&" appears as "&amp;".
    EXPECT_NE(guide.find("<span id=\"query\">x=1&amp;y=2</span>"), std::string::npos) << guide;
    // Only the one Fetch above reached the guide route.
    EXPECT_EQ(CountOf("guide"), 1);
}

TEST_F(DemoPages, StaticFilesAreCacheableAndAnswer304ToTheirEtag) {
    const std::vector<std::pair<std::string, std::string>> files = {
        {"/vstr/static/game.js", "text/javascript"},
        {"/vstr/static/ship.png", "image/png"},
        {"/vstr/static/star.png", "image/png"},
    };
    for (const auto& [path, type] : files) {
        const auto res = Get(path);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200) << path;
        EXPECT_FALSE(res->body.empty()) << path;
        EXPECT_EQ(res->get_header_value("Content-Type").rfind(type, 0), 0u) << path;
        // One day of caching, the same 86400 seconds as the session cookie.
        EXPECT_EQ(res->get_header_value("Cache-Control"), "public, max-age=86400") << path;
        EXPECT_FALSE(res->get_header_value("Last-Modified").empty()) << path;
        const std::string etag = res->get_header_value("ETag");
        // The ETag must be one quoted, non-empty token.
        EXPECT_TRUE(std::regex_match(etag, std::regex("\"[^\"]+\""))) << path << ": " << etag;

        // Sending the ETag back asks for the file only if it changed; a 304 has an empty body and
        // repeats the same ETag.
        const auto again = Get(path, {{"If-None-Match", etag}});
        ASSERT_TRUE(again);
        EXPECT_EQ(again->status, 304) << path;
        EXPECT_TRUE(again->body.empty()) << path;
        EXPECT_EQ(again->get_header_value("ETag"), etag) << path;

        // A different ETag gets the whole file again, byte for byte.
        const auto changed = Get(path, {{"If-None-Match", "\"other\""}});
        ASSERT_TRUE(changed);
        EXPECT_EQ(changed->status, 200) << path;
        EXPECT_EQ(changed->body, res->body) << path;
    }
    // Three files times three requests each gives 9. It is checked before the 404 request, so
    // whether misses count does not matter.
    EXPECT_EQ(CountOf("static"), 9);
    EXPECT_EQ(Get("/vstr/static/missing.png")->status, 404);
}

TEST_F(DemoPages, PicturesArePngsOfTheirSize) {
    const auto ship = Get("/vstr/static/ship.png");
    ASSERT_TRUE(ship);
    // Both pictures must be well-formed RGBA PNGs of their stated sizes.
    const PngSize ship_size = PngSizeOf(ship->body);
    EXPECT_EQ(ship_size.width, 48u);
    EXPECT_EQ(ship_size.height, 48u);

    const auto star = Get("/vstr/static/star.png");
    ASSERT_TRUE(star);
    const PngSize star_size = PngSizeOf(star->body);
    EXPECT_EQ(star_size.width, 32u);
    EXPECT_EQ(star_size.height, 32u);
}

TEST_F(DemoPages, ScriptReportsThePageEventsToTheEventLog) {
    const auto script = Get("/vstr/static/game.js");
    ASSERT_TRUE(script);
    // The script must listen for these mouse and key events and report them under /demo/event.
    for (const char* text : {"'mousedown', 'mouseup', 'dblclick', 'contextmenu'",
                             "'/demo/event?type='", "e.key === 'Enter' || e.key === 'Escape'"}) {
        EXPECT_NE(script->body.find(text), std::string::npos) << text;
    }
}

TEST_F(DemoPages, PostedEventsAreListedInOrderAndClearEmptiesTheList) {
    // A fresh server's list is empty.
    EXPECT_EQ(Get("/demo/events")->body, "");
    PostEvent("type=mousedown&button=0&key=-");
    PostEvent("type=mouseup&button=0&key=-");
    PostEvent("type=dblclick&button=0&key=-");
    PostEvent("type=contextmenu&button=2&key=-");
    PostEvent("type=keydown&button=-&key=Enter");
    // A missing button field is listed as "-", the same as one sent as "-".
    PostEvent("type=keydown&key=Escape");
    // An image beacon reports with a GET.
    EXPECT_EQ(Get("/demo/event?type=mousedown&button=1&key=-")->status, 204);
    // Each event is a line of type, button and key, in the order received.
    const std::string expected =
        "mousedown 0 -\nmouseup 0 -\ndblclick 0 -\ncontextmenu 2 -\n"
        "keydown - Enter\nkeydown - Escape\nmousedown 1 -\n";
    EXPECT_EQ(Get("/demo/events")->body, expected);

    // clear=1 returns the list as it stood and then empties it, as the next line shows.
    EXPECT_EQ(Get("/demo/events?clear=1")->body, expected);
    EXPECT_EQ(Get("/demo/events")->body, "");
    PostEvent("type=mouseup&button=0&key=-");
    EXPECT_EQ(Get("/demo/events")->body, "mouseup 0 -\n");
}

TEST_F(DemoPages, ReportsOfOnePageThatOvertakeEachOtherAreListedInTheirOrder) {
    // Page p1's seq 2 arrives before seq 1, yet the list shows seq 0, 1, 2. p2's report, posted
    // after both, comes after them, and p1's seq 3 comes last.
    PostEvent("type=mousedown&button=0&key=-&page=p1&seq=0");
    PostEvent("type=dblclick&button=0&key=-&page=p1&seq=2");
    PostEvent("type=mouseup&button=0&key=-&page=p1&seq=1");
    PostEvent("type=keydown&button=-&key=Enter&page=p2&seq=0");
    PostEvent("type=mousedown&button=0&key=-&page=p1&seq=3");
    EXPECT_EQ(Get("/demo/events")->body,
              "mousedown 0 -\nmouseup 0 -\ndblclick 0 -\nkeydown - Enter\nmousedown 0 -\n");
}

TEST_F(DemoPages, EventFieldsStayOneWordEach) {
    // "key down" holds a space and the key holds a newline. Each becomes "?", while the plain
    // button 0 stays, so one event stays one line of three words.
    PostEvent("type=key%20down&button=0&key=%0Aevil");
    EXPECT_EQ(Get("/demo/events")->body, "? 0 ?\n");
}

// The published client served at a chosen rate, from a sandboxed folder.
class DemoPagesDownload : public test::Sandbox {
protected:
    void TearDown() override {
        server_.Stop();
        test::Sandbox::TearDown();
    }

    // Publishes `size` random bytes and starts the server with `options`.
    void Publish(size_t size, std::vector<std::string> options) {
        // The fixed seed gives the same bytes on every run. Each 32-bit draw is cut to its low
        // byte.
        std::mt19937 random(7);
        published_.resize(size);
        for (char& c : published_) c = static_cast<char>(random());
        const std::string path = Root() + "/publish/kxvstr.exe";
        WriteFile(path, published_);
        // --client and the file's path go before the caller's rate options.
        options.insert(options.begin(), {"--client", path});
        ASSERT_TRUE(server_.Start(options));
    }

    // The seconds a whole download took; the body goes to `body`.
    double TimedDownload(std::string& body) {
        const auto start = std::chrono::steady_clock::now();
        const auto res = httplib::Client(server_.url()).Get("/download/vstr/kxvstr.exe");
        // The time covers the connection as well as the body.
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        EXPECT_TRUE(res && res->status == 200);
        // Without an answer the body is "", so the callers' comparison fails.
        body = res ? res->body : "";
        return took.count();
    }

    test::DemoServerProcess server_;
    std::string published_;
};

TEST_F(DemoPagesDownload, ClientRateSlowsTheDownloadAndItArrivesWhole) {
    // The size is twice the rate option. If the rate is per second that is about 2 s, and the
    // check allows down to 1.5 s.
    ASSERT_NO_FATAL_FAILURE(Publish(400000, {"--client-rate", "200000"}));
    std::string body;
    EXPECT_GE(TimedDownload(body), 1.5);
    EXPECT_TRUE(body == published_) << body.size() << " bytes";
}

TEST_F(DemoPagesDownload, PublishRateIsTheSameOption) {
    // The same ratio of two through the other option's name, so the same 1.5 s bound applies.
    ASSERT_NO_FATAL_FAILURE(Publish(100000, {"--publish-rate", "50000"}));
    std::string body;
    EXPECT_GE(TimedDownload(body), 1.5);
    EXPECT_TRUE(body == published_) << body.size() << " bytes";
}

TEST_F(DemoPagesDownload, StoppingServerEndsAThrottledDownloadPromptly) {
    // At this rate the whole file would take far longer than the check below allows, so a prompt
    // end can only come from Stop.
    ASSERT_NO_FATAL_FAILURE(Publish(400000, {"--client-rate", "1000"}));
    std::string body;
    // The body stays empty when the request ends with no result.
    std::thread download([&] {
        const auto res = httplib::Client(server_.url()).Get("/download/vstr/kxvstr.exe");
        if (res) body = res->body;
    });
    // Stopped while the download runs: once its first bytes are on their way.
    test::WaitUntil(
        [this] {
            // The leading newline makes "download 1" match a whole route name at a line start.
            return test::HttpGetText(server_.url() + "/demo/stats").find("\ndownload 1") != std::string::npos;
        },
        10000, "the download's request");

    const auto start = std::chrono::steady_clock::now();
    // Only Stop is timed. It must not wait for the throttled transfer to finish.
    server_.Stop();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    download.join();
    EXPECT_LT(took.count(), 5.0);
    // The body must be short of the whole file, either partial or empty.
    EXPECT_LT(body.size(), published_.size());
}

}  // namespace
}  // namespace vostra

namespace vostra {
namespace {

// --publish: the server stamps a copy of a launcher with the version asked
// for and offers it to older clients only; the download is that copy.
class DemoPublish : public test::Sandbox {
protected:
    // The server is stopped before the sandbox is torn down.
    void TearDown() override {
        server_.Stop();
        test::Sandbox::TearDown();
    }
    std::string VersionReply(const std::string& version) {
        const auto res = httplib::Client(server_.url())
                             .Get("/getClientVersion.php?p=orbix&g=vstr&v=" + version);
        // "<no answer>" cannot be confused with a URL or "0", so a failed request shows up in the
        // comparison.
        return res && res->status == 200 ? res->body : "<no answer>";
    }
    test::DemoServerProcess server_;
};

TEST_F(DemoPublish, StampedCopyOfTheLauncherGoesToOlderClientsOnly) {
    // Publishes the launcher binary stamped as 1.0.0.1.
    ASSERT_TRUE(server_.Start({"--publish", "1.0.0.1", "--publish-from", VOSTRA_LAUNCHER_BIN}));
    // Only a lower version gets the download URL. An equal or higher version gets "0".
    EXPECT_EQ(VersionReply("1.0.0.0"), server_.url() + "/download/vstr/kxvstr.exe");
    EXPECT_EQ(VersionReply("1.0.0.1"), "0");
    EXPECT_EQ(VersionReply("1.0.0.2"), "0");
    const auto res = httplib::Client(server_.url()).Get("/download/vstr/kxvstr.exe");
    ASSERT_TRUE(res && res->status == 200);
    const std::string copy = Root() + "/downloaded";
    WriteFile(copy, res->body);
    // The downloaded copy carries the stamped version, and the launcher binary itself still reads
    // 1.0.0.0.
    EXPECT_EQ(GetFileVersionString(copy), "1.0.0.1");
    EXPECT_EQ(GetFileVersionString(VOSTRA_LAUNCHER_BIN), "1.0.0.0") << "the original was stamped";
}

TEST_F(DemoPublish, AFileWithoutVersionRecordIsRefused) {
    const std::string plain = Root() + "/plain";
    WriteFile(plain, "not a launcher");
    // Start fails when the file to publish has no version record to stamp.
    EXPECT_FALSE(server_.Start({"--publish", "1.0.0.1", "--publish-from", plain}));
}

}  // namespace
}  // namespace vostra

namespace vostra {
namespace {

// The demo server of this build signs what it publishes with the build's
// demo key, which the update library of the same build trusts.
TEST_F(DemoPublish, PublishedClientIsSignedWithTheBuildsDemoKey) {
    const std::vector<Ed25519PublicKey> keys = BuiltInUpdateKeys();
    // A build without update keys has nothing to verify against, so the test is skipped.
    if (keys.empty()) GTEST_SKIP() << "built with VOSTRA_UPDATE_PUBLIC_KEYS=none";
    ASSERT_TRUE(server_.Start({"--publish", "1.0.0.1", "--publish-from", VOSTRA_LAUNCHER_BIN}));
    httplib::Client client(server_.url());
    const auto download = client.Get("/download/vstr/kxvstr.exe");
    // The detached signature is fetched from the URL the update library derives from the download
    // path.
    const auto signature = client.Get(SignatureUrlFor("/download/vstr/kxvstr.exe"));
    ASSERT_TRUE(download && download->status == 200);
    ASSERT_TRUE(signature && signature->status == 200);
    const std::string copy = Root() + "/downloaded";
    WriteFile(copy, download->body);
    const auto parsed = ParseDetachedSignature(signature->body);
    ASSERT_TRUE(parsed) << signature->body;
    EXPECT_TRUE(VerifyFileSignature(copy, *parsed, keys));
    // One byte appended to the file makes the same signature fail.
    WriteFile(copy, download->body + "x");
    EXPECT_FALSE(VerifyFileSignature(copy, *parsed, keys));
}

TEST_F(DemoPublish, NoSigningKeyServesNoSignature) {
    // An empty --signing-key publishes the client without a signature file.
    ASSERT_TRUE(server_.Start({"--publish", "1.0.0.1", "--publish-from", VOSTRA_LAUNCHER_BIN,
                               "--signing-key", ""}));
    const auto signature = httplib::Client(server_.url()).Get("/download/vstr/kxvstr.exe.sig");
    ASSERT_TRUE(signature);
    // The signature route answers 404 rather than serving an empty signature.
    EXPECT_EQ(signature->status, 404);
}

}  // namespace
}  // namespace vostra
