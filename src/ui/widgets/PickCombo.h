#pragma once

#include <QComboBox>

// A drop-down list the user can only pick from. Setting its text selects the item with that text
// (or none); ItemChanged is emitted only when the selected item really changes.
class TPickCombo : public QComboBox {
    Q_OBJECT
public:
    explicit TPickCombo(QWidget* parent = nullptr);

    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int index) { setCurrentIndex(index); }
    QString Text() const { return currentText(); }
    void SetText(const QString& text) { setCurrentIndex(findText(text, Qt::MatchExactly)); }

signals:
    void ItemChanged();

protected:
    bool event(QEvent* event) override;
};
