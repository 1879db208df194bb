/*
 * Finds Tesseract's installed language data and chooses among it. It lists the traineddata files,
 * checks '+'-joined names against that list, maps a POSIX locale name to an ISO 639-2 code, and
 * names a language for display. DefaultOcrLanguage ties the locale to the installed list.
 */
#include "ocr/ocr_languages.h"

#include "platform/text_codec.h"

#include <QDir>
#include <QLocale>
#include <algorithm>

namespace vellumo {

namespace {

const QString kEnglish = QStringLiteral("eng");

} // namespace

QString TessdataFolder()
{
    const QString prefix = qEnvironmentVariable("TESSDATA_PREFIX");
    if (!prefix.isEmpty()) {
        const QDir dir(prefix);
        // The prefix may name the folder that holds "tessdata" or the data folder itself.
        return dir.exists(QStringLiteral("tessdata")) ? dir.filePath(QStringLiteral("tessdata")) : dir.path();
    }
    return QStringLiteral("/usr/share/tesseract-ocr/5/tessdata");
}

QStringList InstalledOcrLanguages()
{
    QStringList languages;
    const QStringList files = QDir(TessdataFolder()).entryList({QStringLiteral("*.traineddata")}, QDir::Files);
    for (const QString& file : files) {
        // Strips the 12-character suffix: "deu.traineddata" gives "deu".
        const QString language = file.chopped(int(sizeof(".traineddata") - 1));
        // "osd" finds the orientation of a page, it reads no words.
        if (language != QStringLiteral("osd"))
            languages += language;
    }
    languages.sort();
    return languages;
}

bool IsInstalledOcrLanguage(const QString& language, const QStringList& installed)
{
    if (language.isEmpty())
        return false;
    // "deu+eng" passes only when both "deu" and "eng" are in the list.
    const QStringList parts = language.split(u'+');
    return std::all_of(parts.begin(), parts.end(), [&](const QString& part) { return installed.contains(part); });
}

QString OcrLanguageForLocale(const QString& posixLocale, const QStringList& installed)
{
    // "de_DE.UTF-8@euro" -> "de_DE"
    QString name = posixLocale.section(u'.', 0, 0).section(u'@', 0, 0);
    // The names "C" and "POSIX" choose no language and fall through to English.
    if (!name.isEmpty() && name != QStringLiteral("C") && name != QStringLiteral("POSIX")) {
        const QLocale locale(name);
        if (locale.language() != QLocale::C) {
            // The terminology code is the one the data files use, e.g. "de_DE" gives "deu".
            const QString code = QLocale::languageToCode(locale.language(), QLocale::ISO639Part2T);
            if (installed.contains(code))
                return code;
        }
    }
    return installed.contains(kEnglish) ? kEnglish : QString();
}

QString DefaultOcrLanguage() { return OcrLanguageForLocale(PosixLocale(), InstalledOcrLanguages()); }

QString OcrLanguageTitle(const QString& language)
{
    // A code Qt does not know is shown exactly as given.
    const QLocale::Language known = QLocale::codeToLanguage(language, QLocale::ISO639Part2);
    if (known == QLocale::AnyLanguage || known == QLocale::C)
        return language;
    const QString native = QLocale(known).nativeLanguageName();
    // Falls back to the English name when Qt has no native one.
    return (native.isEmpty() ? QLocale::languageToString(known) : native) + QStringLiteral(" (") + language + u')';
}

} // namespace vellumo
