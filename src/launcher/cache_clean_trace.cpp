/*
 * Builds the Chinese trace messages for cache cleaning, and writes each one to standard error as
 * its own line.
 */
#include "launcher/cache_clean_trace.h"

#include <unistd.h>

#include "platform/file_replace.h"

namespace vostra {

void WriteCacheTraceLine(const std::string& line) {
    // Every trace line ends in CRLF, whatever the message.
    const std::string whole = line + "\r\n";
    WriteAll(STDERR_FILENO, whole.data(), whole.size());
}

std::string TraceFirstLookup() { return "*******第一次查找缓存:未找到缓存。************"; }

std::string TraceSecondLookup(int entries) {
    // A count of zero or less is reported as no cache found.
    if (entries <= 0) return "*******第二次查找缓存:未找到缓存。************";
    return "*******第二次查找缓存:缓存大小为:" + std::to_string(entries) + "。************";
}

std::string TraceTempFolder(const std::string& folder) { return "临时文件夹路径为:" + folder; }

std::string TraceFolderStart(const std::string& folder) { return "开始清理" + folder + "文件夹"; }

std::string TraceDeleteFailed(const std::string& name, int error) {
    return "***********删除文件:" + name + "失败，错误代码:" + std::to_string(error) +
           "******************";
}

std::string TraceDeleted(const std::string& path) { return "已删除文件:" + path; }

}  // namespace vostra
