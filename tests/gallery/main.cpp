// ostrakon-widgets: the program's shared widgets on sample data, without a database.
//   ostrakon-widgets                     shows the window
//   ostrakon-widgets --screenshot FILE   writes the laid-out window to a PNG and exits

#include "GalleryForm.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <cstdio>

namespace {

// Renders the window once its layout has settled; the exit code tells whether the file was written.
int WriteScreenshot(TGalleryForm& form, const QString& fileName)
{
    QApplication::processEvents();
    form.ShowBalloonHint();
    QApplication::processEvents();
    if (!form.Picture().save(fileName, "PNG")) {
        std::fprintf(stderr, "ostrakon-widgets: cannot write %s\n", qPrintable(fileName));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ostrakon-widgets"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The shared widgets of Ostrakon Lite on sample data."));
    parser.addHelpOption();
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Write the window to a PNG file and exit."),
                                        QStringLiteral("FILE"));
    parser.addOption(screenshot);
    parser.process(app);

    TGalleryForm form;
    form.resize(1600, 760);
    form.show();
    if (parser.isSet(screenshot)) {
        int result = 1;
        QTimer::singleShot(0, &form, [&] {
            result = WriteScreenshot(form, parser.value(screenshot));
            QApplication::exit(result);
        });
        QApplication::exec();
        return result;
    }
    return QApplication::exec();
}
