/*
 * Builds the staff-account list on the generic record-list section. One setup record names the
 * window, grid and button panels, columns and delete question. The overrides send loading and
 * deleting to the frame manager and guard deletion so that the built-in administrator and the last
 * active administrator stay.
 */
#include "admin/AdminSectionFrm.h"

#include "store/FrameManagerClasses.h"
#include "store/SysUserDSClasses.h"
#include "ui/UiUtils.h"

namespace {

// Built fresh for each form and passed by value to the base constructor, so no form shares or
// changes another's setup.
TRecordSectionSetup AdminSectionSetup()
{
    TRecordSectionSetup setup;
    setup.WindowName = QStringLiteral("AdminSectionForm");
    setup.WidthsSection = QStringLiteral("Admin");
    setup.GroupCaption = QStringLiteral("Users");
    setup.ViewName = QStringLiteral("StaffTable");
    setup.Parts.DataPage = false;
    setup.Parts.GridPanel = QStringLiteral("Panel1");
    setup.Parts.ButtonPanel = QStringLiteral("Panel2");
    setup.Parts.ButtonNames = {QStringLiteral("cxButton2"), QStringLiteral("cxButton3"),
                               QStringLiteral("cxButton4")};
    setup.Parts.DeleteCaption = QStringLiteral("Delete");
    setup.DeleteQuestionName = QStringLiteral("UserDelete");
    setup.DeleteQuestion = QStringLiteral("Are you sure you want to delete this user?");
    setup.Columns = {
        {QStringLiteral("colName"), QStringLiteral("Name")},
        {QStringLiteral("colCode"), QStringLiteral("Code")},
        {QStringLiteral("colPhone"), QStringLiteral("Phone")},
        {QStringLiteral("colStatus"), QStringLiteral("Available"), true},
    };
    setup.UpdateActionsAfterDelete = false;
    return setup;
}

} // namespace

TAdminSectionForm::TAdminSectionForm(QWidget* parent) : TRecordListSection(AdminSectionSetup(), parent)
{
    // Called here rather than from the base constructor, so any virtual call it makes reaches this
    // class's overrides; during base construction it would not.
    InitSection();
}

void TAdminSectionForm::LoadRecords(TSysUserList& list, const QString& filter)
{
    FrameManager->LoadUserList(list, filter);
}

bool TAdminSectionForm::MayDeleteRecord(const TSysUser& user)
{
    // The built-in account is recognised by its fixed ID, not by name, so renaming it does not
    // make it deletable.
    if (user.ID() == TSysUser::BuiltInAdministratorID()) {
        ShowInfo(this, ComponentCaption(QStringLiteral("SystemUser"),
                                        QStringLiteral("The system user can not be deleted!")));
        return false;
    }
    // Someone must still be able to manage rooms, room types and users afterwards.
    if (user.IsActiveAdministrator() && !FrameManager->OtherAdministratorExists(user.ID())) {
        // Only a user flagged as an active administrator is checked, so an inactive administrator
        // may be deleted even when it is the only one.
        ShowInfo(this,
                 ComponentCaption(QStringLiteral("LastAdministrator"),
                                  QStringLiteral("The last available administrator can not be deleted!")));
        return false;
    }
    return true;
}

bool TAdminSectionForm::DeleteRecordFromDatabase(const TSysUser& user)
{
    FrameManager->DeleteUser(user.ID());
    // The result carries no failure of its own; any failure has to come out of DeleteUser.
    return true;
}
