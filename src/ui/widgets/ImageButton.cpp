/*
 * Turns a label into a clickable picture. SetPicture fixes the widget to the pixmap's size. A
 * left-button release that lands inside the widget emits clicked, so pressing and then dragging
 * off the picture cancels the click.
 */
#include "ui/widgets/ImageButton.h"

#include "ui/UiUtils.h"
#include "ui/widgets/Pictures.h"

#include <QMouseEvent>

TImageButton::TImageButton(QWidget* parent) : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void TImageButton::SetPicture(const QPixmap& picture)
{
    setPixmap(picture);
    setFixedSize(picture.size());
}

void TImageButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

TImageButton* CreateExportImage(QWidget* section)
{
    auto* image = new TImageButton(section);
    image->setObjectName(QStringLiteral("ExportImage"));
    image->SetPicture(AppPicture(QStringLiteral("Export")));
    // Sets the hint from the section's "Export" entry, so the picture shares that caption.
    SetComponentHint(section, image, QStringLiteral("Export"));
    return image;
}
