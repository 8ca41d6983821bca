#pragma once

#include "ui/RecordEditFrm.h"

#include <memory>

class TRoomType;

namespace Ui {
class TRoomTypeEditForm;
}

// The room type editor: one name, stored without the blanks around it.
class TRoomTypeEditForm : public TRecordEditForm {
    Q_OBJECT
public:
    explicit TRoomTypeEditForm(QWidget* parent = nullptr);
    ~TRoomTypeEditForm() override;

    void BindRoomType(TRoomType& roomType);

    void edtNamePropertiesChange();

protected:
    bool CanSave() const override;
    bool NameExists() const override;
    void SaveRecord() override;
    void ShowDuplicate(const QString& message) override;

private:
    std::unique_ptr<Ui::TRoomTypeEditForm> ui;
    TRoomType* FRoomType = nullptr;
};
