/*
 * Runs the pdftotext and qpdf command-line tools on a PDF and turns their output into plain text,
 * word boxes, or a pass or fail check. Every run goes through RunProgram, which waits up to a
 * minute. On a timeout it returns empty output and exit code -1, and a crash also gives -1.
 */
#include "tests/support/pdf_text_reader.h"

#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace vellumo::test {

namespace {

struct Output {
    QByteArray out;
    QByteArray err;
    // -1 stays whenever the process did not finish normally in time.
    int exitCode = -1;
};

Output RunProgram(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    Output output;
    if (!process.waitForFinished(60000))
        return output;
    output.out = process.readAllStandardOutput();
    output.err = process.readAllStandardError();
    output.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return output;
}

} // namespace

PdfToText PdfToText::Run(const QString& pdfPath, int page)
{
    QStringList arguments{QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    // -f and -l set the first and last page to the same number, so only that page is read.
    if (page > 0)
        arguments += {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page)};
    // The output path "-" sends the text to standard output, where RunProgram collects it.
    arguments += {pdfPath, QStringLiteral("-")};
    const Output output = RunProgram(QStringLiteral("pdftotext"), arguments);
    return {QString::fromUtf8(output.out), QString::fromUtf8(output.err), output.exitCode};
}

QStringList PdfToText::Words() const
{
    // Any run of whitespace separates words, so line breaks and page feeds count the same as
    // spaces.
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

std::vector<PdfWordBox> PdfWordBoxes(const QString& pdfPath, QString* errors)
{
    const Output output = RunProgram(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdfPath,
                                      QStringLiteral("-")});
    *errors = QString::fromUtf8(output.err);
    std::vector<PdfWordBox> words;
    QXmlStreamReader xml(output.out);
    int page = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Each page element comes before its words, so counting page starts gives each word its
        // page number, starting from 1.
        if (xml.name() == u"page") {
            ++page;
        } else if (xml.name() == u"word") {
            const auto a = xml.attributes();
            const QPointF topLeft(a.value(QLatin1String("xMin")).toDouble(), a.value(QLatin1String("yMin")).toDouble());
            const QPointF bottomRight(a.value(QLatin1String("xMax")).toDouble(), a.value(QLatin1String("yMax")).toDouble());
            // readElementText consumes the text up to the word's closing tag before the next
            // readNext.
            words.push_back({page, xml.readElementText(), QRectF(topLeft, bottomRight)});
        }
    }
    // XML parse errors are appended after whatever pdftotext wrote on standard error.
    if (xml.hasError())
        *errors += xml.errorString();
    return words;
}

bool QpdfCheck(const QString& pdfPath, QString* report)
{
    const Output output = RunProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdfPath});
    *report = QString::fromUtf8(output.out + output.err);
    // Any output on standard error fails the check, even with exit code 0.
    return output.exitCode == 0 && output.err.isEmpty();
}

} // namespace vellumo::test
