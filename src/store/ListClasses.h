#pragma once

#include "core/AppErrors.h"

#include <functional>
#include <memory>
#include <vector>

// What happened to an item of a list, as its observer is told.
enum TListNotification { lnAdded, lnDeleted };

// The observer of a list. On a deletion the item has already been freed: it is a token only.
using TListNotifyEvent = std::function<void(void* item, TListNotification action)>;

// Raises EListError "List index out of bounds (<index>)".
[[noreturn]] void RaiseListIndexError(int index);

// A list that owns its items (plain pointers, freed by the list) and tells one optional observer
// of every insertion and removal. Items stay in the order they were added. Lists that allow
// removing single items publish Delete with a using-declaration.
template <typename T> class TOwningList {
public:
    TOwningList() = default;
    virtual ~TOwningList() { Clear(); }
    TOwningList(const TOwningList&) = delete;
    TOwningList& operator=(const TOwningList&) = delete;

    // Appends the item and takes ownership of it; returns its index.
    int Add(T* item)
    {
        std::unique_ptr<T> owned(item);
        FItems.push_back(item);
        owned.release();
        const int index = Count() - 1;
        Notify(item, lnAdded);
        return index;
    }
    int Add(std::unique_ptr<T> item) { return Add(item.release()); }

    virtual T* Items(int index) const
    {
        CheckIndex(index);
        return FItems[static_cast<size_t>(index)];
    }
    int Count() const { return static_cast<int>(FItems.size()); }

    // Removes the entries from the last to the first, telling the observer of each with the count
    // already lowered, then frees the items front to back. An item is freed only after it left the
    // list: an observer that re-reads the list on every notice (a grid) never meets a freed item.
    void Clear()
    {
        struct TFreeLeftItems {
            std::vector<T*> Items; // last first, as they left
            ~TFreeLeftItems()
            {
                for (auto item = Items.rbegin(); item != Items.rend(); ++item)
                    delete *item;
            }
        } left;
        left.Items.reserve(FItems.size());
        while (!FItems.empty()) {
            T* item = FItems.back();
            FItems.pop_back();
            left.Items.push_back(item);
            Notify(item, lnDeleted);
        }
    }

    TListNotifyEvent OnNotify;

protected:
    void Delete(int index)
    {
        CheckIndex(index);
        T* item = FItems[static_cast<size_t>(index)];
        delete item;
        FItems.erase(FItems.begin() + index);
        Notify(item, lnDeleted);
    }

    virtual void Notify(void* item, TListNotification action)
    {
        if (OnNotify)
            OnNotify(item, action);
    }

    void CheckIndex(int index) const
    {
        if (index < 0 || index >= Count())
            RaiseListIndexError(index);
    }

private:
    std::vector<T*> FItems;
};

// A list whose items have an ID and a Name, looked up exactly (letter case counts); the first
// match wins and no match gives empty text.
template <typename T> class TNamedItemList : public TOwningList<T> {
public:
    QString NameByID(const QString& id) const
    {
        for (int i = 0; i < this->Count(); ++i) {
            const T* item = TOwningList<T>::Items(i);
            if (item->ID() == id)
                return item->Name();
        }
        return QString();
    }
    QString IDByName(const QString& name) const
    {
        for (int i = 0; i < this->Count(); ++i) {
            const T* item = TOwningList<T>::Items(i);
            if (item->Name() == name)
                return item->ID();
        }
        return QString();
    }
};
