#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

// The program's own pictures, drawn at run time so that every button has one on any machine:
// "RoomSearch", "Reservation", "RoomType", "Room", "Users", "ChangePassword", "Settings",
// "LeadTime", "Help", "About", "Backup", "Restore", "Export", "Calendar", "PayMethod", "Today" and
// "AuditTrail".
QStringList AppPictureNames();
// The picture of that name at size x size pixels; a null pixmap for an unknown name.
QPixmap AppPicture(const QString& name, int size = 32);
QIcon AppIcon(const QString& name);
