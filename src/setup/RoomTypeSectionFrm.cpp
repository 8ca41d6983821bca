/*
 * Sets up the generic record list section for room types, with a single column, and supplies how
 * they are loaded and deleted. A delete that the data manager refuses is explained to the user and
 * reported as not done.
 */
#include "setup/RoomTypeSectionFrm.h"

#include "store/FrameManagerClasses.h"
#include "ui/UiUtils.h"

namespace {

TRecordSectionSetup RoomTypeSectionSetup()
{
    TRecordSectionSetup setup;
    setup.WindowName = QStringLiteral("RoomTypeSectionForm");
    setup.WidthsSection = QStringLiteral("RoomType");
    setup.GroupCaption = QStringLiteral("Room Types");
    setup.DeleteQuestionName = QStringLiteral("RoomTypeDelete");
    setup.DeleteQuestion = QStringLiteral("Are you sure you want to delete this room type?");
    setup.Columns = {{QStringLiteral("colName"), QStringLiteral("Room Type")}};
    return setup;
}

} // namespace

TRoomTypeSectionForm::TRoomTypeSectionForm(QWidget* parent)
    : TRecordListSection(RoomTypeSectionSetup(), parent)
{
    InitSection();
}

void TRoomTypeSectionForm::LoadRecords(TRoomTypeList& list, const QString& filter)
{
    FrameManager->LoadRoomTypes(list, filter);
}

// The data manager refuses while a live room has this type; the user hears why nothing happened.
bool TRoomTypeSectionForm::DeleteRecordFromDatabase(const TRoomType& roomType)
{
    // A false return tells the section that the type is still there.
    if (FrameManager->DeleteRoomType(roomType.ID()))
        return true;
    ShowInfo(this,
             ComponentCaption(QStringLiteral("RoomTypeInUse"),
                              QStringLiteral("This room type is in use by rooms and cannot be deleted.")));
    return false;
}
