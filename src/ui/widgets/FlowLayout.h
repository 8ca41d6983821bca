#pragma once

#include <QLayout>
#include <QList>

// Lays its items out in a row and carries on in the next row when the width runs out, as words
// of a paragraph: a legend stays whole in a narrow window instead of cutting its words.
class TFlowLayout final : public QLayout {
public:
    explicit TFlowLayout(QWidget* parent = nullptr, int horizontalSpacing = 10, int verticalSpacing = 4);
    ~TFlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(FItems.size()); }
    QLayoutItem* itemAt(int index) const override { return FItems.value(index); }
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the items in rect (only measures when place is false); the height used.
    int Arrange(const QRect& rect, bool place) const;

    QList<QLayoutItem*> FItems;
    int FHorizontalSpacing;
    int FVerticalSpacing;
};
