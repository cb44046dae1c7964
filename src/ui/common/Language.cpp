/*
 * Keeps the interface language in a user-scope INI settings file and installs the English
 * translation when it is chosen; Chinese needs no translator, the source texts being Chinese.
 */
#include "ui/common/Language.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTranslator>

namespace basepad::ui {

namespace {

// A new QSettings on each call, but always on the same file, so a read sees what setChosenLanguage
// wrote.
QSettings settings() { return QSettings(QSettings::IniFormat, QSettings::UserScope, "Basepad", "Basepad"); }

} // namespace

QString chosenLanguage() {
    const QString language = settings().value(QStringLiteral("language")).toString();
    // Any stored value but "en", whether none or a misspelt one, reads as Chinese.
    return language == QLatin1String(kEnglish) ? language : QString::fromLatin1(kChinese);
}

void setChosenLanguage(const QString &language) { settings().setValue(QStringLiteral("language"), language); }

bool installLanguage(const QString &language) {
    if (language != QLatin1String(kEnglish))
        return true;
    // One translator for the program's life: the language is chosen once, at start.
    static QTranslator *translator = nullptr;
    if (!translator)
        translator = new QTranslator(QCoreApplication::instance());
    // A failed load returns before installing, so the interface stays Chinese.
    if (!translator->load(QStringLiteral(":/i18n/basepad_en.qm")))
        return false;
    return QCoreApplication::installTranslator(translator);
}

} // namespace basepad::ui
