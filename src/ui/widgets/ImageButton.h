#pragma once

#include <QLabel>

// A picture that acts as a button: hand cursor, hint, clicked on a left click. The sections use
// one as their export picture.
class TImageButton : public QLabel {
    Q_OBJECT
public:
    explicit TImageButton(QWidget* parent = nullptr);
    void SetPicture(const QPixmap& picture);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The 32 x 32 export picture "ExportImage" of a section, its hint the section's "Export" caption.
TImageButton* CreateExportImage(QWidget* section);
