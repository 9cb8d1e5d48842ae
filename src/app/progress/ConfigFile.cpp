// Parsing of a config file and its typed, pointer-naming field reads.
#include "app/progress/ConfigFile.h"

#include <climits>
#include <cstdint>
#include <optional>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/TextPlace.h"
#include "platform/engine/render/Resources.h"

namespace app {
namespace {

using Json = nlohmann::json;

// Gives a place in the text as line and column, for the message that ParseConfig hands back.
std::string Place(const std::string& text, std::size_t offset) {
  const engine::TextPlace at = engine::PlaceIn(text, offset);
  return "строка " + std::to_string(at.line) + ", столбец " + std::to_string(at.column);
}

// Finds where a parse stopped for a fault the DOM parser reports without a place (a number
// beyond double's range): a second, tree-less pass that only keeps the error's position.
class ErrorPlace final : public nlohmann::json_sax<Json> {
 public:
  std::size_t byte = 0;
  std::string token;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  // The other events return true to keep the pass going; false here ends it at the first fault,
  // with byte and token kept for ParseConfig.
  bool parse_error(std::size_t position, const std::string& lastToken, const nlohmann::detail::exception&) override {
    byte = position;
    token = lastToken;
    return false;
  }
};

// The one parse of every config file: any fault of the text is a message naming the place.
std::optional<Json> ParseConfig(const std::string& text, std::string& problem) {
  // The order of the handlers matters: parse_error derives from Json::exception, so the general
  // one placed first would take syntax faults too and lose their ready byte offset.
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    problem = Place(text, e.byte);
  } catch (const Json::exception&) {
    ErrorPlace place;
    // In {"a":1e999} the pass stops at byte 10 with the 5-byte token 1e999, so start is 10 - 5 + 1
    // = 6, where the number begins. The size test keeps the unsigned subtraction from wrapping.
    Json::sax_parse(text, &place);
    // The position is the token's last byte; name where the token starts.
    const std::size_t start = place.byte >= place.token.size() ? place.byte - place.token.size() + 1 : 1;
    problem = Place(text, start) + ", число " + place.token + " не помещается в double";
  }
  return std::nullopt;
}

}  // namespace

// Loads, parses, then checks the top value; a failure at any step logs once and leaves loaded_
// false. The messages use path_, as path has been moved from.
ConfigFile::ConfigFile(const engine::Resources& resources, std::string path) : path_(std::move(path)) {
  const auto text = resources.LoadText(path_);
  if (!text) {
    engine::Log::Error("Нет файла настроек <b>" + path_ + "</b>: взяты значения по умолчанию");
    return;
  }
  std::string problem;
  std::optional<Json> parsed = ParseConfig(*text, problem);
  if (!parsed) {
    engine::Log::Error("Файл настроек <b>" + path_ + "</b> не разобран как JSON (" + problem +
                       "): взяты значения по умолчанию");
    return;
  }
  root_ = std::move(*parsed);
  // A top value of another type stays in root_, but loaded_ is false, so Root never hands it out.
  loaded_ = Expect(root_, Json::json_pointer(), &Json::is_object, "object", kDefaults);
}

ConfigObject ConfigFile::Root() const {
  // With a null object the getters and RejectUnknown do nothing, so a file that failed to load
  // isn't reported again for each field. Require still logs every key it is given.
  return ConfigObject(*this, loaded_ ? &root_ : nullptr, Json::json_pointer(), kDefault);
}

// The pointer to the top value prints as an empty string, so it is shown as "/".
void ConfigFile::Error(const Json::json_pointer& at, std::string_view problem, std::string_view fallback) const {
  const std::string place = at.empty() ? std::string("/") : at.to_string();
  engine::Log::Error("Файл настроек <b>" + path_ + "</b>, <b>" + place + "</b>: " + std::string(problem) + "; " +
                     std::string(fallback));
}

// The caller passes the json type test as a member pointer, with its name for the message.
// type_name says "number" for whole and fractional values alike, so 1.5 where an integer is due
// logs "integer" against "number".
bool ConfigFile::Expect(const Json& value, const Json::json_pointer& at, bool (Json::*is)() const noexcept,
                        std::string_view typeName, std::string_view fallback) const {
  if ((value.*is)()) return true;
  Error(at, "ожидается " + std::string(typeName) + ", а записано " + value.type_name(), fallback);
  return false;
}

ConfigObject::ConfigObject(const ConfigFile& file, const Json* object, Json::json_pointer at, std::string_view fallback)
    : file_(&file), object_(object), at_(std::move(at)), fallback_(fallback) {}

const Json* ConfigObject::Field(std::string_view key, bool (Json::*is)() const noexcept, std::string_view typeName) {
  // Marked before any check, so a wrongly typed key is logged once for its type and not again by
  // RejectUnknown.
  known_.emplace(key);
  if (!object_) return nullptr;
  const auto it = object_->find(key);
  if (it == object_->end()) return nullptr;
  // An explicit JSON null counts as present and fails the type test, so unlike an absent key it is
  // logged. The returned pointer leads into the file's own tree.
  return file_->Expect(*it, at_ / std::string(key), is, typeName, fallback_) ? &*it : nullptr;
}

bool ConfigObject::Bool(std::string_view key, bool& out) {
  const Json* v = Field(key, &Json::is_boolean, "boolean");
  if (v) out = v->get<bool>();
  return v != nullptr;
}

bool ConfigObject::Int(std::string_view key, int& out) {
  const Json* v = Field(key, &Json::is_number_integer, "integer");
  if (!v) return false;
  // Each sign is compared in its own type. 2147483648 is stored unsigned and exceeds INT_MAX, so
  // it is refused; 18446744073709551615 read as int64 would turn into -1 and pass.
  const bool fits = v->is_number_unsigned() ? v->get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)
                                            : v->get<std::int64_t>() >= INT_MIN && v->get<std::int64_t>() <= INT_MAX;
  if (!fits) {
    file_->Error(at_ / std::string(key), "число не помещается в int", fallback_);
    return false;
  }
  out = v->get<int>();
  return true;
}

bool ConfigObject::String(std::string_view key, std::string& out) {
  const Json* v = Field(key, &Json::is_string, "string");
  if (v) out = v->get<std::string>();
  return v != nullptr;
}

const Json* ConfigObject::Array(std::string_view key) { return Field(key, &Json::is_array, "array"); }

// The child keeps its own set of known keys, so it needs its own RejectUnknown call. When the
// field is absent or mistyped, the child's Exists is false.
ConfigObject ConfigObject::Object(std::string_view key) {
  return ConfigObject(*file_, Field(key, &Json::is_object, "object"), at_ / std::string(key), fallback_);
}

bool ConfigObject::Require(std::initializer_list<std::string_view> keys) const {
  bool all = true;
  // Goes on after a miss, so one load reports every absent key. It doesn't mark keys as known; the
  // getters must still ask for them.
  for (std::string_view key : keys)
    if (!Has(key)) {
      file_->Error(at_ / std::string(key), "нет обязательного поля", fallback_);
      all = false;
    }
  return all;
}

void ConfigObject::RejectUnknown() const {
  if (!object_) return;
  // Looks only at this object's own keys, not inside nested ones.
  for (const auto& [key, value] : object_->items())
    if (!known_.count(key)) file_->Error(at_ / key, "неизвестное поле", "пропущено");
}

}  // namespace app
