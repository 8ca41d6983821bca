#pragma once

#include "setup/RoomEditFrm.h"
#include "store/RoomDSClasses.h"
#include "ui/RecordSectionFrm.h"

// The hotel's rooms: every live room matching the filter, edited with the room editor.
class TRoomSectionForm
    : public TRecordListSection<TRoomList, TRoomDataSource, TRoomEditForm, &TRoomEditForm::BindRoom> {
    Q_OBJECT
public:
    explicit TRoomSectionForm(QWidget* parent = nullptr);

protected:
    void LoadRecords(TRoomList& list, const QString& filter) override;
    bool DeleteRecordFromDatabase(const TRoom& room) override;
};
