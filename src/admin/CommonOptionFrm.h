/*
 * Declares the currency settings page, whose controls come from a generated form owned by the
 * frame and released with it.
 */
#pragma once

#include "admin/OptionBaseFrm.h"

#include <memory>

namespace Ui {
class CommonOptionFrame;
}

// The "Common" settings page: the currency symbol.
class TCommonOptionFrame : public TOptionBaseFrame {
    Q_OBJECT
public:
    explicit TCommonOptionFrame(QWidget* parent = nullptr);
    ~TCommonOptionFrame() override;

    void LoadSettings() override;
    void FocusFirstControl() override;
    void SaveSettings() override;
    bool SettingsChanged() const override;

private:
    std::unique_ptr<Ui::CommonOptionFrame> ui;
};
