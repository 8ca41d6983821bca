#pragma once

// Driving the reservation editor, the room-guest editor and the room picker as a user does.

#include "common/ScriptedUi.h"
#include "common/SectionTestKit.h"
#include "reservations/ReservationEditFrm.h"
#include "reservations/RoomSelectFrm.h"
#include "ui/widgets/CurrencyEdit.h"
#include "ui/widgets/DateEdit.h"
#include "ui/widgets/GridView.h"
#include "ui/widgets/SpinEdit.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace ReservationEditorKit {

using SectionTestKit::Child;

inline std::unique_ptr<TReservationEditForm> OpenEditor(TReservation& reservation,
                                                        const TReservationRoomGuestList* lines = nullptr)
{
    auto editor = std::make_unique<TReservationEditForm>();
    editor->BindReservation(reservation, lines);
    editor->show();
    return editor;
}

inline void Click(const QWidget* window, const QString& button)
{
    QTest::mouseClick(Child<QPushButton>(window, button), Qt::LeftButton);
}

// Types a date into a date box and leaves it, as a user does.
inline void TypeDate(QWidget* window, const QString& box, const QDate& date)
{
    auto* edit = Child<TDateEdit>(window, box);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, date.toString(QStringLiteral("yyyy-MM-dd")));
    QTest::keyClick(edit, Qt::Key_Tab);
}

inline void TypeAmount(QWidget* window, const QString& box, const QString& text)
{
    auto* edit = Child<TCurrencyEdit>(window, box);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

inline QString Text(const QWidget* window, const QString& box)
{
    return Child<QLineEdit>(window, box)->text();
}

// The names the picker lists after a query (F5).
inline QStringList PickerRooms(QDialog& picker)
{
    auto* grid = Child<TGridView>(&picker, "cxGrid1");
    return SectionTestKit::ColumnTexts(grid, 0);
}

// A picker script: query at once, choose the room by name, OK. Notes the rooms offered.
inline std::function<int(QDialog&)> PickRoom(const QString& room, QStringList* offered = nullptr)
{
    return [room, offered](QDialog& picker) {
        Child<QAction>(&picker, "QueryAction")->trigger();
        const QStringList rooms = PickerRooms(picker);
        if (offered)
            *offered = rooms;
        auto* grid = Child<TGridView>(&picker, "cxGrid1");
        const int row = rooms.indexOf(room);
        if (row < 0)
            return 2;
        grid->FocusRow(row);
        Click(&picker, "btnOK");
        return picker.result();
    };
}

// Room-guest editor script: pick the room in the picker (the next script), name the guest, OK.
inline std::function<int(QDialog&)> FillLine(const QString& guest, int adults = 1)
{
    return [guest, adults](QDialog& editor) {
        Click(&editor, "btnRoom");
        SectionTestKit::Fill(editor, {{"edtGuestName", guest}});
        Child<TSpinEdit>(&editor, "edtAdultNum")->SetValue(adults);
        Click(&editor, "btnOK");
        return editor.result();
    };
}

// Adds a line through the room-guest editor and the picker.
inline void AddLine(TScriptedUi& ui, QWidget* editor, const QString& room, const QString& guest,
                    QStringList* offered = nullptr)
{
    ui.Dialogs << FillLine(guest) << PickRoom(room, offered);
    Click(editor, "btnRoomGuestAdd");
}

inline QStringList LineRooms(QWidget* editor)
{
    return SectionTestKit::ColumnTexts(Child<TGridView>(editor, "cxGrid1"), 0);
}

} // namespace ReservationEditorKit
