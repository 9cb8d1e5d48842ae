// The string table's rows and lookup. Leans on UxLab::IsRu for the device's language.
#include "app/shell/LanguageController.h"

#include <cstddef>

#include "app/core/UxLab.h"

namespace app {

// The array's size is part of its type: adding a row means raising the 10 here and in the header,
// and removing one without lowering it leaves a blank row at the end.
const std::array<LanguageController::Trans, 10> LanguageController::translations = {{
    {"video_failed",
     {"Не удалось загрузить видео. Проверьте соединение с интернетом",
      "Failed to load the video. Check internet connection"}},
    {"error", {"Ошибка", "Error"}},
    {"record_failed", {"Не удалось определить голос", "Unable to determine the voice"}},
    {"save_image", {"Изображение сохранено", "Image saved"}},
    {"video", {"Открыть новый элемент за просмотр рекламы?", "Open new element for viewing ads?"}},
    {"yes", {"Да", "Yes"}},
    {"saved", {"Сохранено", "Saved"}},
    {"iplay", {"Я узнал свой психологический возраст!", "I found my psychological age!"}},
    {"inapp", {"в приложении", "in the app"}},
    {"app_name", {"Название приложения на русском", "App Name"}},
}};

namespace {

// The numbers sit in <b></b>: the popup shows them bold.
const LanguageController::Trans kAppRows[] = {
    // The rewarded-advert popup's messages, by popup type.
    {"ads_offer_coins", {"Посмотреть рекламу и получить <b>{0}</b> монет?", "View ads and get <b>{0}</b> coins?"}},
    {"ads_short_of_coins",
     {"Не хватает <b>{0}</b> монет.\nПосмотреть рекламу и получить <b>{1}</b> монет?",
      "Not enough <b>{0}</b> coins.\nView ads and get <b>{1}</b> coins?"}},
    {"ads_buy_item", {"Купить выбранный элемент за <b>{0}</b> монет?", "Buy the selected item for <b>{0}</b> coins?"}},
    {"ads_continue", {"Продолжить игру за просмотр рекламы?", "Continue the game for viewing ads?"}},
    // Only test builds show it, to the testers, in one language.
    {"ads_test_reward", {"Награда за рекламу.\nВ тестовом режиме", "Награда за рекламу.\nВ тестовом режиме"}},
    {"shop_bought", {"Куплено!", "Bought!"}},
    {"shop_chosen", {"Выбрано: {0}", "Chosen: {0}"}},
    {"shop_boost", {"Золотые искры — на один раз!", "Golden sparks, for one go!"}},
    {"gallery_long_taps", {"Долгих: {0}", "Long taps: {0}"}},
    {"gallery_taps", {"Нажатий: {0}", "Taps: {0}"}},
    {"gallery_long_tap", {"Долгое нажатие!", "Long tap!"}},
    {"gallery_hello", {"Привет из галереи!", "Hello from the gallery!"}},
    {"rate_us_placeholder", {"Ваш отзыв", "Your feedback"}},
    {"lighter_lid_hint", {"Проведите по крышке, чтобы открыть", "Swipe the lid to open"}},
};

}  // namespace

// The span holds only a pointer and a length, so kAppRows must live as long as the program does.
// Its length is deduced, so a new row needs no count changed.
const std::span<const LanguageController::Trans> LanguageController::appTranslations = kAppRows;

// A linear scan, with the key compared exactly and case included. Within a table the earlier of
// two rows with the same code wins, and an earlier table wins over a later one.
std::string LanguageController::Lookup(std::string_view s, std::initializer_list<std::span<const Trans>> tables) {
  for (std::span<const Trans> table : tables)
    for (const Trans& row : table)
      if (row.code == s) return std::string(Pick(row.val[0], row.val[1]));
  // An unknown key comes back as the text, so it shows up on screen instead of leaving a blank
  // label.
  return std::string(s);
}

std::string LanguageController::GetString(std::string_view s) { return Lookup(s, {translations, appTranslations}); }

// The result is a view of the caller's own string and must not outlive it; Lookup copies it into a
// new string for that reason.
std::string_view LanguageController::Pick(std::string_view ru, std::string_view en) { return UxLab::IsRu() ? ru : en; }

// One pass from left to right, copying plain text and swapping in arguments. With {"30", "100"},
// the English "ads_short_of_coins" becomes "Not enough <b>30</b> coins.", then, on a new line,
// "View ads and get <b>100</b> coins?".
std::string LanguageController::Format(std::string_view key, std::initializer_list<std::string_view> args) {
  const std::string text = GetString(key);
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find('{', at);
    if (open == std::string::npos) break;
    out.append(text, at, open - at);
    std::size_t close = open + 1;
    std::size_t index = 0;
    // Up to four digits: a longer run names no argument and would only risk overflow.
    while (close < text.size() && close - open <= 4 && text[close] >= '0' && text[close] <= '9')
      index = index * 10 + static_cast<std::size_t>(text[close++] - '0');
    // Needs at least one digit, a closing brace right after the digits and an argument at that
    // index. "{1}" needs two arguments; "{}" has no digit, and "{12345}" stops at its fifth digit,
    // so both stay as written.
    if (close > open + 1 && close < text.size() && text[close] == '}' && index < args.size()) {
      out.append(args.begin()[index]);
      at = close + 1;
    } else {
      // Copies only the brace and resumes just after it, so a placeholder that follows is still
      // found: "{{0}" gives "{" and then argument 0.
      out += '{';
      at = open + 1;
    }
  }
  // The tail after the last brace handled, or the whole text when it has none. When a placeholder
  // ended the text this appends nothing.
  out.append(text, at, std::string::npos);
  return out;
}

}  // namespace app
