#pragma once

#include "setup/RoomTypeEditFrm.h"
#include "store/RoomTypeDSClasses.h"
#include "ui/RecordSectionFrm.h"

// The kinds of room: every live room type matching the filter, edited with the room type
// editor. A type that live rooms still use is not deleted.
class TRoomTypeSectionForm : public TRecordListSection<TRoomTypeList, TRoomTypeDataSource, TRoomTypeEditForm,
                                                       &TRoomTypeEditForm::BindRoomType> {
    Q_OBJECT
public:
    explicit TRoomTypeSectionForm(QWidget* parent = nullptr);

protected:
    void LoadRecords(TRoomTypeList& list, const QString& filter) override;
    bool DeleteRecordFromDatabase(const TRoomType& roomType) override;
};
