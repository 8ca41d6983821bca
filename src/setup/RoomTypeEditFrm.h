#pragma once

#include "ui/RecordEditFrm.h"

#include <memory>

class TRoomType;
class TRatePanel;

namespace Ui {
class TRoomTypeEditForm;
}

// The room type editor: one name, stored without the blanks around it, and the type's rates
// (price per night, weekday prices, seasons), saved with it.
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
    bool MaySave() override;
    void SaveRecord() override;
    void ShowDuplicate(const QString& message) override;

private:
    std::unique_ptr<Ui::TRoomTypeEditForm> ui;
    TRoomType* FRoomType = nullptr;
    TRatePanel* FRates = nullptr;
};
