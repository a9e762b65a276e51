// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/command_line_texts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTranslator>

#include <cstring>

namespace {

// A translator that answers from a built-in table, with no file loaded into it.
class ParserTexts : public QTranslator {
public:
    using QTranslator::QTranslator;

    // It reports itself as not empty, since it has no loaded file to count.
    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        // Other contexts get a null string, so Qt keeps the source text or asks the other
        // translators.
        if (!context || !sourceText || std::strcmp(context, "QCommandLineParser") != 0)
            return QString();
        // Lookup is an exact strcmp against Qt's English source texts. A text that differs even
        // slightly is left in English.
        static const struct {
            const char* source;
            const char16_t* text;
        } texts[] = {
            {"Displays help on commandline options.", u"Bu yardımı gösterir."},
            {"Displays help including Qt specific options.", u"Qt'nin kendi seçenekleriyle birlikte yardımı gösterir."},
            {"Displays version information.", u"Sürümü gösterir."},
            {"Unknown option '%1'.", u"Bilinmeyen seçenek: '%1'."},
            {"Unknown options: %1.", u"Bilinmeyen seçenekler: %1."},
            {"Missing value after '%1'.", u"'%1' seçeneğinin değeri eksik."},
            {"Unexpected value after '%1'.", u"'%1' seçeneği değer almaz."},
            {"[options]", u"[seçenekler]"},
            {"Usage: %1", u"Kullanım: %1"},
            {"Options:", u"Seçenekler:"},
            {"Arguments:", u"Argümanlar:"},
        };
        for (const auto& t : texts) {
            if (std::strcmp(t.source, sourceText) == 0)
                return QString::fromUtf16(t.text);
        }
        return QString();
    }
};

} // namespace

namespace CommandLineTexts {

void install(QCoreApplication& app)
{
    // The name comes from the executable file as started, so --help and --version show that name.
    QCoreApplication::setApplicationName(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    // Parented to the application, so it is deleted with it.
    QCoreApplication::installTranslator(new ParserTexts(&app));
}

} // namespace CommandLineTexts
