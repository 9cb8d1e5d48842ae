// The string table's rows and lookup. Leans on UxLab::IsRu for the device's language.
#include "app/shell/LanguageController.h"

#include "app/core/UxLab.h"

namespace app {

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

std::string LanguageController::GetString(std::string_view s) {
  for (const Trans& row : translations)
    if (row.code == s) return row.val[UxLab::IsRu() ? 0 : 1];
  return std::string(s);
}

}  // namespace app
