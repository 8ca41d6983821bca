#pragma once

#include <QDialog>
#include <memory>

class QTimer;

namespace Ui {
class TAboutForm;
}

// The about box: product title and version, the maker, and a link that starts a new e-mail to
// the support address. Its texts are fixed, never taken from the caption table. It fades in when
// shown: every 100 ms the opacity rises by 25 (of 255) until it reaches 250, then the box is
// fully opaque and the timer stops. OK and the close box close it; Esc does not.
class TAboutForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int FadeInterval = 100; // milliseconds
    static constexpr int FadeStep = 25;      // of 255
    static constexpr int FadeEnd = 250;

    static QString ProductVersion();
    static QString FileVersion();
    static QString SupportEmail();

    explicit TAboutForm(QWidget* parent = nullptr);
    ~TAboutForm() override;

    void TimerTimer();
    void lblEmailClick();
    void btnOKClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormShow();
    void SetTexts();
    void StyleAsLink();
    void SetOpacity(int alpha);

    std::unique_ptr<Ui::TAboutForm> ui;
    QTimer* Timer;
    int FAlpha = 0; // 0 (transparent) to 255 (opaque)
};
