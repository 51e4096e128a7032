/*
 * Declares persistent objects and components that tests can stream and then inspect. TTestNode is
 * the centre: it has simple properties of many types, a link to another node, and sub-objects for
 * a frame, strings, a collection of TTestItem and a picture. Its public fields record what
 * happened during loading. TTestUnstreamable, TTestLoop and TTestLoopOwner supply the awkward
 * cases: unsupported property types and an object that leads back to itself.
 */
#pragma once
// A small component tree with a property of every streamed kind.

#include "platform/component/ClassRegistry.h"
#include "platform/component/Collection.h"
#include "platform/component/Color.h"
#include "platform/component/Filer.h"
#include "platform/component/Strings.h"

using namespace Bxr;

// A nested object with an enum, a set and a colour, so that a property of a property can be
// streamed. Style and Width also state a default in their class info.
class TTestFrame : public TPersistent {
    Q_OBJECT
public:
    enum TPenStyle { psSolid, psDash, psDot };
    Q_ENUM(TPenStyle)
    enum TFrameTypeFlag { ftTop = 1, ftBottom = 2, ftLeft = 4, ftRight = 8 };
    // The flags are single bits, so a set is their sum: ftTop with ftLeft is 1 + 4 = 5.
    Q_DECLARE_FLAGS(TFrameType, TFrameTypeFlag)
    Q_FLAG(TFrameType)

    Q_PROPERTY(TColor Color MEMBER Color)
    Q_PROPERTY(TPenStyle Style MEMBER Style)
    Q_PROPERTY(int Width MEMBER Width)
    Q_PROPERTY(TFrameType FrameType READ GetFrameType WRITE SetFrameType)
    Q_CLASSINFO("Default:Style", "psSolid")
    Q_CLASSINFO("Default:Width", "1")
public:
    using TPersistent::TPersistent;
    TColor Color = clBlack;
    // Agrees with the Default:Style class info, as Width does with Default:Width; change each pair
    // together.
    TPenStyle Style = psSolid;
    int Width = 1;
    TFrameType FrameType;
    TFrameType GetFrameType() const { return FrameType; }
    void SetFrameType(TFrameType v) { FrameType = v; }
};
// Makes ftTop | ftLeft a TFrameType instead of a plain int. It has to stand outside the class, at
// namespace scope.
Q_DECLARE_OPERATORS_FOR_FLAGS(TTestFrame::TFrameType)

// A picture-like object: its "Data" is the graphic class name as a short string, then the bytes.
class TTestPicture : public TPersistent {
    Q_OBJECT
public:
    using TPersistent::TPersistent;
    // Also decides whether Data has anything to store: DefineProperties tests this name and not
    // Bytes.
    QString GraphicClass;
    QByteArray Bytes;

    void Assign(const TPersistent* source) override;
    void DefineProperties(TFiler& filer) override;
};

// Properties that cannot stream: an enum unknown to the meta-object system and a plain object.
class TTestUnstreamable : public TPersistent {
    Q_OBJECT
public:
    enum Hidden { hA, hB };
    Q_PROPERTY(Hidden Mode MEMBER Mode)
    Q_PROPERTY(QObject* Thing MEMBER Thing)
    Q_PROPERTY(int Count MEMBER Count)
    Q_PROPERTY(int ReadOnly READ GetCount)
public:
    using TPersistent::TPersistent;
    Hidden Mode = hA;
    QObject* Thing = nullptr;
    int Count = 0;
    // Backs ReadOnly, which has no WRITE, so it can be read through the meta-object but not set.
    // It always shows the same value as Count.
    int GetCount() const { return Count; }
};

// A sub-object that (wrongly) publishes itself: writing must stop, not recurse forever.
class TTestLoop : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(TTestLoop* Self READ Self)
public:
    using TPersistent::TPersistent;
    // Following the property leads to the same object again, however deep a writer goes.
    TTestLoop* Self() { return this; }
};

// Gives a writer a component to start from, whose one declared property leads into the loop.
class TTestLoopOwner : public TComponent {
    Q_OBJECT
    Q_PROPERTY(TTestLoop* Loop READ Loop)
public:
    using TComponent::TComponent;
    TTestLoop* Loop() { return &m_loop; }

private:
    // Held by value, so it dies with its owner; the pointer from Loop must not be deleted.
    TTestLoop m_loop;
};

// The item class that TTestNode hands to its collection, with one text and one number to compare
// after a round trip.
class TTestItem : public TCollectionItem {
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER Caption)
    Q_PROPERTY(int Value MEMBER Value)
public:
    using TCollectionItem::TCollectionItem;
    QString Caption;
    int Value = 0;
};

// The component that the streaming tests build, write and read back. Simple values are public
// fields, while the sub-objects are reachable only through getters.
class TTestNode : public TComponent {
    Q_OBJECT
public:
    enum TKind { tkNone, tkFirst, tkSecond };
    Q_ENUM(TKind)
    enum TOption { opA = 1, opB = 2, opC = 4 };
    Q_DECLARE_FLAGS(TOptions, TOption)
    Q_FLAG(TOptions)

    Q_PROPERTY(int Small MEMBER Small)
    Q_PROPERTY(int Medium MEMBER Medium)
    Q_PROPERTY(int Large MEMBER Large)
    Q_PROPERTY(qint64 Huge MEMBER Huge)
    Q_PROPERTY(float Single MEMBER Single)
    Q_PROPERTY(double Dbl MEMBER Dbl)
    Q_PROPERTY(double Ext MEMBER Ext)
    Q_PROPERTY(double Price MEMBER Price)
    Q_PROPERTY(double When MEMBER When)
    Q_PROPERTY(QString Ascii MEMBER Ascii)
    Q_PROPERTY(QString Long MEMBER Long)
    Q_PROPERTY(QString Utf MEMBER Utf)
    Q_PROPERTY(bool Flag MEMBER Flag)
    Q_PROPERTY(TKind Kind MEMBER Kind)
    Q_PROPERTY(TOptions Options READ GetOptions WRITE SetOptions)
    Q_PROPERTY(TColor BackColor MEMBER BackColor)
    Q_PROPERTY(TTestFrame* Frame READ Frame)
    Q_PROPERTY(TStrings* Lines READ Lines)
    Q_PROPERTY(TCollection* Items READ Items)
    Q_PROPERTY(TTestPicture* Picture READ Picture)
    Q_PROPERTY(TTestNode* Link MEMBER Link)
    Q_CLASSINFO("Type:Dbl", "Double")
    Q_CLASSINFO("Type:Price", "Currency")
    Q_CLASSINFO("Type:When", "TDateTime")
public:
    explicit TTestNode(TComponent* owner = nullptr);
    ~TTestNode() override;

    static int Alive;   // live instances, to see that failed reads free what they made

    int Small = 0, Medium = 0, Large = 0;
    qint64 Huge = 0;
    float Single = 0;
    // All four have the same C++ type, so the meta-object cannot tell them apart. The Type class
    // info marks Dbl, Price and When; Ext has none.
    double Dbl = 0, Ext = 0, Price = 0, When = 0;
    QString Ascii, Long, Utf;
    bool Flag = false;
    TKind Kind = tkNone;
    TOptions Options;
    TOptions GetOptions() const { return Options; }
    void SetOptions(TOptions v) { Options = v; }
    TColor BackColor = clWhite;
    // Not owned. Notification sets it to null when the target is removed, so it does not dangle.
    TTestNode* Link = nullptr;
    QList<TTestNode*> Kids;   // children in stream order
    // Counts calls instead of setting a flag, so a second call of Loaded shows up too.
    int LoadedCalls = 0;
    // True only if both csLoading and csReading were set when ReadState was entered.
    bool LoadingInReadState = false;
    bool LinkResolvedAtLoaded = false;

    // The four sub-object properties have no WRITE, so a reader has to fill the existing object
    // and cannot replace it.
    TTestFrame* Frame() const { return m_frame; }
    TStrings* Lines() const { return m_lines; }
    TCollection* Items() const { return m_items; }
    TTestPicture* Picture() const { return m_picture; }

    TTestNode* AddKid(const QString& name);
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;
    // Matches AddKid, which also passes the node itself as the owner of the new kid.
    TComponent* GetChildOwner() override { return this; }
    void ReadState(TReader& reader) override;
    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    // These four are created in the constructor with the node as their argument, and no method
    // here replaces them.
    TTestFrame* m_frame;
    TStringList* m_lines;
    TCollection* m_items;
    TTestPicture* m_picture;
};
Q_DECLARE_OPERATORS_FOR_FLAGS(TTestNode::TOptions)
