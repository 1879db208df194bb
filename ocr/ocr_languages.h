#pragma once

#include <QString>
#include <QStringList>

namespace vellumo {

// The folder of Tesseract's language data: $TESSDATA_PREFIX (with or without
// its "tessdata" folder), else where Debian installs it.
QString TessdataFolder();
// The installed recognition languages ("deu", "eng", "rus"), sorted.
QStringList InstalledOcrLanguages();
// Whether `language` names installed data only: one installed language or
// several joined by '+' ("deu+eng"). Anything else, a path above all, never
// reaches Tesseract.
bool IsInstalledOcrLanguage(const QString& language, const QStringList& installed);
// The language for a POSIX locale name ("de_DE.UTF-8" -> "deu") when its data is
// installed, else English; empty when not even English is installed.
QString OcrLanguageForLocale(const QString& posixLocale, const QStringList& installed);
// The language the system locale asks for, from the installed data.
QString DefaultOcrLanguage();
// The language name shown to the user ("Deutsch (deu)").
QString OcrLanguageTitle(const QString& language);

} // namespace vellumo
