// Percent-encoding of query keys and values.
#include "platform/device/UrlQuery.h"

namespace device {

// Builds links from plain text values. WithQuery splits the base at the first '#', appends the
// pairs to the part before it, each key and value passed through PercentEncode, and then puts the
// fragment back at the end.
std::string PercentEncode(std::string_view text, std::string_view alsoKept) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const bool unreserved = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
                            ch == '-' || ch == '.' || ch == '_' || ch == '~' ||
                            alsoKept.find(ch) != std::string_view::npos;
    if (unreserved) {
      out += ch;
      continue;
    }
    // Where char is signed, shifting a byte above 0x7F would give a negative index; as unsigned,
    // 0xC3 gives 12 and 3, written %C3.
    const auto b = static_cast<unsigned char>(ch);
    out += '%';
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

std::string WithQuery(std::string_view base, const QueryParams& params) {
  const std::size_t hash = base.find('#');
  const std::string_view head = base.substr(0, hash);
  const std::string_view fragment = hash == std::string_view::npos ? std::string_view{} : base.substr(hash);
  std::string out(head);
  if (!params.empty()) {
    const std::size_t question = head.find('?');
    // A null separator means the first pair follows directly, as after "a?" or "a?x=1&"; "a?x=1"
    // needs '&' and "a" needs '?'.
    char sep = question == std::string_view::npos ? '?'
                                                  : (question + 1 == head.size() || head.back() == '&' ? '\0' : '&');
    for (const auto& [key, value] : params) {
      if (sep) out += sep;
      out += PercentEncode(key);
      out += '=';
      out += PercentEncode(value);
      sep = '&';
    }
  }
  out += fragment;
  return out;
}

}  // namespace device
