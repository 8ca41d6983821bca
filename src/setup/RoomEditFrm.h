#pragma once

#include "ui/RecordEditFrm.h"

#include <memory>

class TRoom;
class TRoomTypeList;

namespace Ui {
class TRoomEditForm;
}

// The room editor. It edits the room it is bound to (which it never owns) and offers the live
// room types by their current names; OK saves the room, giving a new one its identifier.
class TRoomEditForm : public TRecordEditForm {
    Q_OBJECT
public:
    explicit TRoomEditForm(QWidget* parent = nullptr);
    ~TRoomEditForm() override;

    void BindRoom(TRoom& room);

    void FormCreate();
    void edtNamePropertiesChange();
    void cbbTypePropertiesChange();

protected:
    bool CanSave() const override;
    bool NameExists() const override;
    void SaveRecord() override;

private:
    void FillRoomTypeItems();
    void FillStatusItems();
    void ShowRoom();

    std::unique_ptr<Ui::TRoomEditForm> ui;
    std::unique_ptr<TRoomTypeList> FRoomTypes;
    TRoom* FRoom = nullptr;
};
