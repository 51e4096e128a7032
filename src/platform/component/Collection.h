#pragma once
// An owned list of items of one class, each streamed with its published properties
// ("Items = < item ... end >").

#include "platform/component/Component.h"
#include "platform/core/BxrGlobal.h"

namespace Bxr {

class TCollection;

class BXR_EXPORT TCollectionItem : public TPersistent {
    Q_OBJECT
public:
    // Adds itself to collection when one is given.
    explicit TCollectionItem(TCollection* collection = nullptr);
    ~TCollectionItem() override;

    TCollection* Collection() const { return m_collection; }
    int Index() const;
    void SetIndex(int index);
    TPersistent* GetOwner() const override;

private:
    friend class TCollection;
    TCollection* m_collection = nullptr;
};

using TCollectionItemFactory = std::function<TCollectionItem*(TCollection* collection)>;

class BXR_EXPORT TCollection : public TPersistent {
    Q_OBJECT
public:
    // factory creates one item of the collection's item class, added to the collection.
    explicit TCollection(TCollectionItemFactory factory, QObject* owner = nullptr);
    ~TCollection() override;

    // Factory for item class T (constructor T(TCollection*)).
    template <class T>
    static TCollectionItemFactory ItemClass()
    {
        return [](TCollection* c) { return new T(c); };
    }

    int Count() const { return int(m_items.size()); }
    TCollectionItem* Items(int index) const { return m_items.at(index); }
    TCollectionItem* Add();
    TCollectionItem* Insert(int index);
    void Delete(int index);
    void Clear();

    void Assign(const TPersistent* source) override;
    TPersistent* GetOwner() const override { return m_owner; }

private:
    friend class TCollectionItem;
    TCollectionItemFactory m_factory;
    TPersistent* m_owner = nullptr;
    QList<TCollectionItem*> m_items;
};

}   // namespace Bxr
