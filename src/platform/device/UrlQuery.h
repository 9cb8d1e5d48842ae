// Building a link's query from text values: percent-encoding byte by byte, so UTF-8 text
// comes out as its %XX bytes and no value can add a parameter or end the query.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace device {

// Everything but the unreserved characters (letters, digits, '-', '.', '_', '~') as %XX;
// `alsoKept` names more characters left as they are ("/" for a path).
std::string PercentEncode(std::string_view text, std::string_view alsoKept = {});

using QueryParams = std::vector<std::pair<std::string, std::string>>;

// `base` with `params` appended as "?key=value&...", in the order given, keys and values
// percent-encoded. A query already in `base` is continued with '&'; a fragment stays last.
std::string WithQuery(std::string_view base, const QueryParams& params);

}  // namespace device
