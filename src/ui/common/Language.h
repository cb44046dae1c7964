#pragma once
#include <QString>

namespace basepad::ui {

/// The interface languages: Chinese, as written in the sources (the default), and English.
inline constexpr char kChinese[] = "zh";
inline constexpr char kEnglish[] = "en";

/// The language chosen with "帮助 > 语言 / Language", remembered between runs; Chinese when none was.
QString chosenLanguage();
/// Remembers language as the choice for the next start.
void setChosenLanguage(const QString &language);
/// Installs the translation of language into the application (nothing for Chinese); false when the
/// translation could not be loaded, the interface then staying Chinese.
bool installLanguage(const QString &language);

} // namespace basepad::ui
