/*
 * Sets up the generic record list section for rooms: its window and width-storage names, its
 * caption, its delete question and six grid columns. It also supplies how rooms are loaded and
 * deleted.
 */
#include "setup/RoomSectionFrm.h"

#include "store/FrameManagerClasses.h"

namespace {

TRecordSectionSetup RoomSectionSetup()
{
    TRecordSectionSetup setup;
    setup.WindowName = QStringLiteral("RoomSectionForm");
    setup.WidthsSection = QStringLiteral("Room");
    setup.GroupCaption = QStringLiteral("Rooms/Beds");
    setup.DeleteQuestionName = QStringLiteral("RoomDelete");
    setup.DeleteQuestion = QStringLiteral("Are you sure you want to delete this room?");
    // Each entry pairs a caption name with its default column heading.
    setup.Columns = {
        {QStringLiteral("colName"), QStringLiteral("Name")},
        {QStringLiteral("colPhone"), QStringLiteral("Phone")},
        {QStringLiteral("colRoomType"), QStringLiteral("Room Type")},
        {QStringLiteral("colRoomSize"), QStringLiteral("Room Size")},
        {QStringLiteral("colStatus"), QStringLiteral("Status")},
        {QStringLiteral("colDescription"), QStringLiteral("Addtional Details")},
    };
    return setup;
}

} // namespace

TRoomSectionForm::TRoomSectionForm(QWidget* parent) : TRecordListSection(RoomSectionSetup(), parent)
{
    InitSection();
}

// No stay: every live room that matches the filter, free or not.
void TRoomSectionForm::LoadRecords(TRoomList& list, const QString& filter)
{
    FrameManager->LoadRooms(list, filter, QString(), 0, 0, nullptr);
}

// Reservations that use the room keep it; the room only leaves the lists.
bool TRoomSectionForm::DeleteRecordFromDatabase(const TRoom& room)
{
    FrameManager->DeleteRoom(room.ID());
    // There is no refusal path here, so the section always treats the delete as done.
    return true;
}
