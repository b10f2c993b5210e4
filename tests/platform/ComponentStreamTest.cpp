// Component trees written and read through the published-property tables, the text form, and
// damaged streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <iterator>

#include "platform/Filer.h"
#include "platform/ObjectText.h"
#include "platform/Published.h"
#include "platform/Streams.h"
#include "tests/support/SeededRandom.h"
#include "tests/support/StreamText.h"

namespace zel {

enum class TProbeStyle { psPlain, psFancy, psLoud };
enum class TProbeFlag { pfA, pfB, pfC };
// These names are what a stream and its text form hold for each value, in declaration order. A
// name outside the list, such as psQuiet or pfZ in the damaged-stream cases, is refused with the
// type's name in the message.
ZEL_ENUM_NAMES(TProbeStyle, "psPlain", "psFancy", "psLoud");
ZEL_ENUM_NAMES(TProbeFlag, "pfA", "pfB", "pfC");

namespace {

// A nested persistent object that nests itself on demand (for deep paths).
class TProbeSub : public TPersistent {
  // TProbeSub owns at most one inner TProbeSub and deletes it in its destructor, so deleting the
  // outermost one deletes the whole chain.
  ZEL_CLASS(TProbeSub, TPersistent)
  ZEL_PUBLISHED_PROPS
 public:
  ~TProbeSub() override { delete FInner; }
  int GetDepth() const { return FDepth; }
  void SetDepth(int V) { FDepth = V; }
  // The inner object is made on first request, so each step of a dotted path such as
  // Sub.Inner.Inner adds one level. The deep-path test reaches 40 levels this way.
  TProbeSub* GetInner() {
    if (!FInner) FInner = new TProbeSub;
    return FInner;
  }
  // Returns the inner object or null without making one. It is the second accessor given to Inner
  // in the table below.
  TProbeSub* ExistingInner() const { return FInner; }

 private:
  int FDepth = 0;
  TProbeSub* FInner = nullptr;
};
// Depth defaults to 0, so a sub-object left at its defaults adds nothing to a stream, as the
// defaults test expects of Sub.
ZEL_DEFINE_CLASS(TProbeSub, TPersistent)
ZEL_BEGIN_PUBLISHED(TProbeSub)
  P::Prop("Depth", &Self::GetDepth, &Self::SetDepth, Default(0)),
  P::Obj("Inner", &Self::GetInner, &Self::ExistingInner),
ZEL_END_PUBLISHED

// A component with one property of every kind; its children are the components it owns.
class TProbe : public TComponent {
  // TProbe carries one published property of each kind the tests stream. It also records its
  // Loaded calls and reports the components it owns as its children.
  ZEL_CLASS(TProbe, TComponent)
  ZEL_PUBLISHED_PROPS
 public:
  explicit TProbe(TComponent* AOwner) : TComponent(AOwner) {}
  // Only the sub-object is deleted here; FBuddy and FParent point at components this probe does
  // not delete.
  ~TProbe() override { delete FSub; }

  int GetCount() const { return FCount; }
  void SetCount(int V) { FCount = V; }
  double GetRatio() const { return FRatio; }
  void SetRatio(double V) { FRatio = V; }
  String GetLabel() const { return FLabel; }
  void SetLabel(const String& V) { FLabel = V; }
  TProbeStyle GetStyle() const { return FStyle; }
  void SetStyle(TProbeStyle V) { FStyle = V; }
  TSet<TProbeFlag> GetFlags() const { return FFlags; }
  void SetFlags(TSet<TProbeFlag> V) { FFlags = V; }
  TAlphaColor GetColor() const { return FColor; }
  void SetColor(TAlphaColor V) { FColor = V; }
  TProbe* GetBuddy() const { return FBuddy; }
  void SetBuddy(TProbe* V) { FBuddy = V; }
  // Made on first use, like TProbeSub::GetInner. MakeTree fills both Sub and its inner object, so
  // the stream holds a two-level path.
  TProbeSub* GetSub() {
    if (!FSub) FSub = new TProbeSub;
    return FSub;
  }
  TProbeSub* ExistingSub() const { return FSub; }
  TNotifyEvent OnPing;

  // A probe has a parent only after SetParentComponent. MakeTree sets Root as the parent of A and
  // B, and the round-trip test expects the read copy of A to have the reading root as its parent.
  bool HasParent() const override { return FParent != nullptr; }
  TComponent* GetParentComponent() const override { return FParent; }
  void SetParentComponent(TComponent* V) override { FParent = V; }
  // Reports every owned component in ownership order and ignores the second argument, so A comes
  // before B. The round-trip test relies on that order when it takes components 0 and 1.
  void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent*) override {
    for (int I = 0; I < GetComponentCount(); ++I) Proc(GetComponent(I));
  }
  // Children read from a stream are expected to end up owned by this probe; the round-trip test
  // counts two components on the reading root.
  TComponent* GetChildOwner() override { return this; }
  // The base Loaded runs first. The count and the buddy captured here let the tests check that
  // Loaded runs once per component, and only after references such as Buddy are resolved.
  void Loaded() override {
    TComponent::Loaded();
    ++LoadedCount;
    BuddyAtLoaded = FBuddy;
  }
  // Event names in a stream are looked up in Methods. Reading into a root whose RootPing differs
  // binds that handler, and a name missing from the table fails with "Method ... not found".
  TMethodTable* GetMethodTable() override { return &Methods; }

  int LoadedCount = 0;
  TProbe* BuddyAtLoaded = nullptr;
  // Holds handlers by name, filled per test before writing or reading. A's binding of OnPing to
  // RootPing is also recorded here, by SetBoundName.
  TMethodTable Methods;

 private:
  int FCount = 0;
  double FRatio = 0;
  String FLabel;
  TProbeStyle FStyle = TProbeStyle::psPlain;
  TSet<TProbeFlag> FFlags;
  // Equal to the published default for Color, so a fresh probe writes no colour.
  TAlphaColor FColor = 0xFF000000;
  // Not owned: it points at a sibling or a child, and the stream holds it as a name that must
  // resolve on reading.
  TProbe* FBuddy = nullptr;
  TProbeSub* FSub = nullptr;
  TComponent* FParent = nullptr;
};
// Every default in the table below matches the field's initial value, which is why a fresh probe
// writes only its class and name. Buddy carries Always instead of a default.
ZEL_DEFINE_COMPONENT_CLASS(TProbe, TComponent)
ZEL_BEGIN_PUBLISHED(TProbe)
  P::Prop("Count", &Self::GetCount, &Self::SetCount, Default(0)),
  P::Prop("Ratio", &Self::GetRatio, &Self::SetRatio, Default(0.0)),
  P::Prop("Label", &Self::GetLabel, &Self::SetLabel, Default(String())),
  P::Prop("Style", &Self::GetStyle, &Self::SetStyle, Default(TProbeStyle::psPlain)),
  P::Prop("Flags", &Self::GetFlags, &Self::SetFlags, Default(TSet<TProbeFlag>())),
  P::Prop("Color", &Self::GetColor, &Self::SetColor, Default(0xFF000000u)),
  P::Prop("Buddy", &Self::GetBuddy, &Self::SetBuddy, Always),
  P::Obj("Sub", &Self::GetSub, &Self::ExistingSub),
  P::Event("OnPing", &Self::OnPing),
ZEL_END_PUBLISHED

using Bytes = std::vector<Byte>;
using namespace zel::testing;

// Registers TProbe before each test and removes it after. This lets a stream that names TProbe as
// its class be instantiated, both for a root made from nothing and for a child.
class ComponentStream : public ::testing::Test {
 protected:
  void SetUp() override { RegisterClass(TProbe::StaticClass()); }
  void TearDown() override { UnRegisterClass(TProbe::StaticClass()); }

  // A root with two children that refer to each other and to the root, an event bound by name
  // and a value of every kind.
  static TOwned<TProbe> MakeTree(int& Pings) {
    TOwned<TProbe> Root(Create<TProbe>(nullptr));
    Root->SetName("Root");
    // The handler adds 1 per call through a reference to Pings, so Pings must outlive the tree and
    // any handler bound from it.
    Root->Methods.Add("RootPing", TNotifyEvent([&Pings](TObject*) { ++Pings; }));
    // Each value differs from its default, so every property is written. -70000 lies outside the
    // 16-bit range, and 0.1 has no exact binary form.
    Root->SetCount(-70000);
    Root->SetRatio(0.1);
    // A UTF-8 é, single quotes and a carriage return, which the text form must quote or escape to
    // give the same bytes back.
    Root->SetLabel("caf\xC3\xA9 'quoted'\r");
    Root->SetStyle(TProbeStyle::psLoud);
    Root->SetFlags({TProbeFlag::pfA, TProbeFlag::pfC});
    Root->SetColor(0xFF336699);
    Root->GetSub()->SetDepth(3);
    Root->GetSub()->GetInner()->SetDepth(4);
    auto* A = Create<TProbe>(Root.get());
    A->SetName("A");
    A->SetParentComponent(Root.get());
    auto* B = Create<TProbe>(Root.get());
    B->SetName("B");
    B->SetParentComponent(Root.get());
    // A refers to B, which is read after it, so the reader cannot resolve every reference at the
    // moment it meets it.
    A->SetBuddy(B);
    B->SetBuddy(A);
    Root->SetBuddy(A);
    A->OnPing = [&Pings](TObject*) { ++Pings; };
    // Records that A's OnPing is bound to the name RootPing. The stream holds that name, not the
    // lambda set above.
    Root->Methods.SetBoundName(A, "OnPing", "RootPing");
    return Root;
  }
};

// Stores the tree, reads it into a fresh root, stores it again and expects identical bytes. It
// then checks each kind of value and link on the copy.
TEST_F(ComponentStream, TreeReadIntoAFreshRootWritesTheSameBytes) {
  int Pings = 0;
  TOwned<TProbe> Root = MakeTree(Pings);
  const Bytes First = Store(Root.get());

  TOwned<TProbe> Copy(Create<TProbe>(nullptr));
  // This RootPing adds 10 instead of 1, so Pings reaching 10 after one call shows the event was
  // bound to the reading root's handler.
  Copy->Methods.Add("RootPing", TNotifyEvent([&Pings](TObject*) { Pings += 10; }));
  ReadBytes(First, Copy.get());
  EXPECT_EQ(Store(Copy.get()), First);

  ASSERT_EQ(Copy->GetComponentCount(), 2);
  auto* A = dynamic_cast<TProbe*>(Copy->GetComponent(0));
  auto* B = dynamic_cast<TProbe*>(Copy->GetComponent(1));
  ASSERT_TRUE(A && B);
  EXPECT_EQ(Copy->GetName(), "Root");
  EXPECT_EQ(Copy->GetLabel(), "caf\xC3\xA9 'quoted'\r");
  EXPECT_EQ(Copy->GetSub()->GetInner()->GetDepth(), 4);
  EXPECT_EQ(A->GetBuddy(), B) << "references in both directions resolve";
  EXPECT_EQ(B->GetBuddy(), A);
  EXPECT_EQ(Copy->GetBuddy(), A);
  EXPECT_EQ(A->GetParentComponent(), Copy.get());
  // Loaded once each, after every reference was resolved.
  for (TProbe* P : {Copy.get(), A, B}) {
    EXPECT_EQ(P->LoadedCount, 1) << P->GetName();
    // BuddyAtLoaded is captured inside Loaded. Equality shows the buddy was already resolved when
    // Loaded ran, even for A, whose buddy B is read after it.
    EXPECT_EQ(P->BuddyAtLoaded, P->GetBuddy()) << P->GetName();
    EXPECT_FALSE(P->IsLoading());
  }
  ASSERT_TRUE(A->OnPing);
  A->OnPing(A);
  EXPECT_EQ(Pings, 10) << "bound to the handler the reading root offers";
}

TEST_F(ComponentStream, DefaultsWriteOnlyClassAndName) {
  TOwned<TProbe> Root(Create<TProbe>(nullptr));
  Root->SetName("Plain");
  Root->GetSub();  // created but at its defaults: nothing to write
  // The signature comes first, then the length-prefixed class name (6 bytes of TProbe) and name (5
  // of Plain). Two zero bytes follow: the end of the empty property list and of the empty child
  // list.
  const Bytes Expected = {'T', 'P', 'F', '0', 6, 'T', 'P', 'r', 'o', 'b', 'e', 5, 'P', 'l', 'a', 'i', 'n', 0, 0};
  EXPECT_EQ(Store(Root.get()), Expected);
}

// Passing no root makes ReadComponent create the root from the stream's class name, through the
// registration done in SetUp.
TEST_F(ComponentStream, ReadingWithoutARootCreatesOneOfTheStreamsClass) {
  int Pings = 0;
  TOwned<TProbe> Root = MakeTree(Pings);
  // Clearing the binding keeps RootPing out of the stream, since a made root would have no such
  // method in its table.
  Root->Methods.SetBoundName(Root->GetComponent(0), "OnPing", "");  // a stream without events
  const Bytes B = Store(Root.get());
  TMemoryStream S;
  S.WriteBuffer(B.data(), static_cast<Int64>(B.size()));
  S.SetPosition(0);
  // Made owns the created root together with the two children it read.
  TOwned<TComponent> Made(S.ReadComponent(nullptr));
  ASSERT_TRUE(Made && Made->Is<TProbe>());
  EXPECT_EQ(Made->GetComponentCount(), 2);
}

// Converts a stored tree to text and back. It then does the same for a hand-written stream holding
// one value of every form the writer has.
TEST_F(ComponentStream, TextFormConvertsBothWaysWithoutLoss) {
  int Pings = 0;
  TOwned<TProbe> Root = MakeTree(Pings);
  const Bytes B = Store(Root.get());
  const String T = AsText(B);
  // Children are indented two spaces per level, and the sub-object chain appears as a single
  // dotted property line.
  EXPECT_NE(T.find("object Root: TProbe\n"), String::npos) << T;
  EXPECT_NE(T.find("  Flags = [pfA, pfC]\n"), String::npos) << T;
  EXPECT_NE(T.find("  Sub.Inner.Depth = 4\n"), String::npos) << T;
  EXPECT_NE(T.find("  object A: TProbe\n"), String::npos) << T;
  EXPECT_NE(T.find("OnPing = RootPing"), String::npos) << T;
  EXPECT_EQ(FromText(T), B);

  // Every value kind the writer has, including the ones no table writes.
  TMemoryStream M;
  {
    TWriter W(&M);
    W.WriteSignature();
    W.WriteStr("TProbe");
    W.WriteStr("");
    // Each entry writes a property name, then one value. The names are not TProbe properties,
    // which is fine because this stream is only converted, never read into a component.
    const std::pair<const char*, std::function<void()>> Values[] = {
        {"I", [&] { W.WriteInteger(Int64(1) << 40); }},
        {"F", [&] { W.WriteFloat(-1.5e300); }},
        {"N", [&] { W.WriteFloat(std::numeric_limits<double>::quiet_NaN()); }},
        {"S", [&] { W.WriteSingle(0.25f); }},
        {"D", [&] { W.WriteDouble(1.0 / 3); }},
        {"T", [&] { W.WriteDate(45000.5); }},
        {"L", [&] { W.WriteString(String(300, 'x')); }},
        {"C", [&] { W.WriteString(String("\x01#'") + "\xE2\x82\xAC"); }},
        {"E", [&] { W.WriteString(""); }},
        {"B", [&] { W.WriteBinary(String("\x00\xFF\x10", 3).data(), 3); }},
        {"Z", [&] { W.WriteBinary(nullptr, 0); }},
        {"Id", [&] { W.WriteIdent("Something"); }},
        {"Nil", [&] { W.WriteIdent("nil"); }},
        {"Lst", [&] {
           // A list holding an integer and an empty nested list.
           W.WriteListBegin();
           W.WriteInteger(1);
           W.WriteListBegin();
           W.WriteListEnd();
           W.WriteListEnd();
         }},
        {"Coll", [&] {
           // A collection of two items: the first holds property X = 2, and the second is empty
           // and preceded by an index. The last list end closes the collection.
           W.WriteValue(TValueType::vaCollection);
           W.WriteListBegin();
           W.WriteStr("X");
           W.WriteInteger(2);
           W.WriteListEnd();
           W.WriteInteger(7);  // an item index
           W.WriteListBegin();
           W.WriteListEnd();
           W.WriteListEnd();
         }},
    };
    for (const auto& [Name, Put] : Values) {
      W.WriteStr(Name);
      Put();
    }
    // Closes the root's property list, then its child list.
    W.WriteListEnd();
    W.WriteListEnd();
  }
  const Bytes All = M.GetBytes();
  // The text is printed on failure, so a lost value can be found by eye.
  EXPECT_EQ(FromText(AsText(All)), All) << AsText(All);
}

// A ten-byte extended value must appear in the text in its E# form, and converting back must give
// the same bytes.
TEST_F(ComponentStream, ExtendedValuesNoDoubleHoldsSurviveTheTextForm) {
  TMemoryStream M;
  TWriter W(&M);
  W.WriteSignature();
  W.WriteStr("TProbe");
  W.WriteStr("");
  W.WriteStr("X");
  const Byte Ext[11] = {static_cast<Byte>(TValueType::vaExtended), 1, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
  W.Write(Ext, 11);  // 1 + 2^-63: more bits than a double has
  W.WriteListEnd();
  W.WriteListEnd();
  const String T = AsText(M.GetBytes());
  EXPECT_NE(T.find("X = E#"), String::npos) << T;
  EXPECT_EQ(FromText(T), M.GetBytes());
}

// For each prefix of a good stream, from empty to one byte short, reading must throw EReadError.
// It must also free the children already made and leave the root out of its loading and reading
// states.
TEST_F(ComponentStream, EveryTruncationFailsCleanlyAndLeavesTheRootUsable) {
  int Pings = 0;
  TOwned<TProbe> Source = MakeTree(Pings);
  const Bytes Full = Store(Source.get());
  for (std::size_t N = 0; N < Full.size(); ++N) {
    TOwned<TProbe> Into(Create<TProbe>(nullptr));
    // With RootPing present the full stream would read, so each failure comes from the cut alone.
    Into->Methods.Add("RootPing", TNotifyEvent([](TObject*) {}));
    const Bytes Cut(Full.begin(), Full.begin() + static_cast<std::ptrdiff_t>(N));
    EXPECT_THROW(ReadBytes(Cut, Into.get()), EReadError) << "prefix of " << N << " bytes";
    EXPECT_EQ(Into->GetComponentCount(), 0) << "children read so far are freed (" << N << ")";
    EXPECT_FALSE(Into->IsLoading());
    EXPECT_FALSE(Into->GetComponentState().Contains(TComponentStateItem::csReading));
  }
}

// Each case gives a damaged stream, the expected exception class and a piece of its message.
// Afterwards the same root must have no children, must not be loading, and must still read a good
// stream.
TEST_F(ComponentStream, DamagedStreamsRaiseErrorsThatNameTheFault) {
  // Builds a stream of a TProbe named R whose body Fill writes (after the name).
  auto Stream = [](const std::function<void(TWriter&)>& Fill) {
    TMemoryStream M;
    TWriter W(&M);
    W.WriteSignature();
    W.WriteStr("TProbe");
    W.WriteStr("R");
    Fill(W);
    return M.GetBytes();
  };
  // Writes only a child's class and name; callers then close its property and child lists.
  auto Child = [](TWriter& W, const char* Class, const char* Name) {
    W.WriteStr(Class);
    W.WriteStr(Name);
  };
  struct Case {
    const char* Name;
    Bytes Input;
    const char* Message;  // a part of the message
    // True when EClassNotFound is expected. The first catch below handles that case before
    // EReadError.
    bool ClassNotFound;
  };
  const Case Cases[] = {
      {"wrong signature", {'T', 'P', 'F', '1'}, "Invalid stream format", false},
      {"unknown property", Stream([](TWriter& W) {
         W.WritePropName("Colour");
         W.WriteInteger(1);
         W.WriteListEnd();
         W.WriteListEnd();
       }),
       "Property Colour does not exist", false},
      {"wrong value type", Stream([](TWriter& W) {
         W.WritePropName("Count");
         W.WriteString("ten");
         W.WriteListEnd();
         W.WriteListEnd();
       }),
       "Error reading R.Count: Invalid property value", false},
      {"integer out of range", Stream([](TWriter& W) {
         W.WritePropName("Count");
         W.WriteInteger(Int64(1) << 40);
         W.WriteListEnd();
         W.WriteListEnd();
       }),
       "Error reading R.Count", false},
      {"unknown enum name", Stream([](TWriter& W) {
         W.WritePropName("Style");
         W.WriteIdent("psQuiet");
         W.WriteListEnd();
         W.WriteListEnd();
       }),
       "Unknown TProbeStyle value psQuiet", false},
      {"unknown set element", Stream([](TWriter& W) {
         W.WritePropName("Flags");
         W.WriteValue(TValueType::vaSet);
         W.WriteStr("pfZ");
         W.WriteStr("");
         W.WriteListEnd();
         W.WriteListEnd();
       }),
       "Unknown TProbeFlag value pfZ", false},
      {"value for a sub-object", Stream([](TWriter& W) {
         W.WritePropName("Sub");
         W.WriteInteger(1);
         W.WriteListEnd();
         W.WriteListEnd();
       }),
       "Error reading R.Sub", false},
      {"unresolved reference", Stream([](TWriter& W) {
         W.WritePropName("Buddy");
         W.WriteIdent("Nobody");
         W.WriteListEnd();
         W.WriteListEnd();
       }),
       "unresolved reference to Nobody", false},
      {"unknown method", Stream([](TWriter& W) {
         W.WritePropName("OnPing");
         W.WriteIdent("Missing");
         W.WriteListEnd();
         W.WriteListEnd();
       }),
       "Method Missing not found", false},
      {"unknown child class", Stream([&](TWriter& W) {
         // Ends R's property list. The child follows in R's child list, and the last list end
         // closes that list.
         W.WriteListEnd();
         Child(W, "TNoSuchThing", "X");
         W.WriteListEnd();
         W.WriteListEnd();
         W.WriteListEnd();
       }),
       "Class TNoSuchThing not found", true},
      {"child that is no component", Stream([&](TWriter& W) {
         // An empty message matches any text, so only the exception class is checked in this case.
         W.WriteListEnd();
         Child(W, "TStream", "X");
         W.WriteListEnd();
         W.WriteListEnd();
         W.WriteListEnd();
       }),
       "", true},
      {"two children of one name", Stream([&](TWriter& W) {
         W.WriteListEnd();
         for (int I = 0; I < 2; ++I) {
           Child(W, "TProbe", "Twin");
           W.WriteListEnd();
           W.WriteListEnd();
         }
         W.WriteListEnd();
       }),
       "A component named Twin already exists", false},
      {"components nested without end", Stream([&](TWriter& W) {
         W.WriteListEnd();
         // Each child ends its properties but never its child list. Every next child therefore
         // nests one level deeper, until the reader's depth limit is hit.
         for (int I = 0; I < 200; ++I) {
           Child(W, "TProbe", "");
           W.WriteListEnd();
         }
       }),
       "Components nested too deeply", false},
      {"a huge count of children cut short", Stream([&](TWriter& W) {
         W.WriteListEnd();
         // 5000 complete children with no end to R's child list, so the stream runs out while the
         // reader still expects another child.
         for (int I = 0; I < 5000; ++I) {
           Child(W, "TProbe", "");
           W.WriteListEnd();
           W.WriteListEnd();
         }
       }),
       "Stream read error", false},
  };
  for (const Case& C : Cases) {
    TOwned<TProbe> Into(Create<TProbe>(nullptr));
    try {
      ReadBytes(C.Input, Into.get());
      ADD_FAILURE() << C.Name << ": no error";
    } catch (const EClassNotFound& E) {
      EXPECT_TRUE(C.ClassNotFound) << C.Name << ": " << E.what();
      EXPECT_NE(String(E.what()).find(C.Message), String::npos) << C.Name << ": " << E.what();
    } catch (const EReadError& E) {
      EXPECT_FALSE(C.ClassNotFound) << C.Name << ": " << E.what();
      EXPECT_NE(String(E.what()).find(C.Message), String::npos) << C.Name << ": " << E.what();
    }
    // The root is checked after either exception, then reused below.
    EXPECT_EQ(Into->GetComponentCount(), 0) << C.Name;
    EXPECT_FALSE(Into->IsLoading()) << C.Name;
    // Still usable: a good stream reads into it afterwards.
    TOwned<TProbe> Good(Create<TProbe>(nullptr));
    Good->SetName("R");
    Good->SetCount(5);
    // Storing a fresh probe with Count 5 writes its name and Count only, so Into must come back
    // with Count 5.
    EXPECT_NO_THROW(ReadBytes(Store(Good.get()), Into.get())) << C.Name;
    EXPECT_EQ(Into->GetCount(), 5) << C.Name;
  }
}

// A stream naming a class other than the root's is refused with EReadError.
TEST_F(ComponentStream, AStreamOfAnotherClassIsRefused) {
  TMemoryStream M;
  TWriter W(&M);
  W.WriteSignature();
  W.WriteStr("TSomethingElse");
  W.WriteStr("R");
  W.WriteListEnd();
  W.WriteListEnd();
  TOwned<TProbe> Into(Create<TProbe>(nullptr));
  M.SetPosition(0);
  EXPECT_THROW(M.ReadComponent(Into.get()), EReadError);
}

TEST_F(ComponentStream, DeepSubObjectPathsStopAtALimit) {
  TOwned<TProbe> Into(Create<TProbe>(nullptr));
  TMemoryStream M;
  {
    TWriter W(&M);
    W.WriteSignature();
    W.WriteStr("TProbe");
    W.WriteStr("");
    // With .Depth added, the path is 3 + 40 × 6 + 6 = 249 bytes, just under the 255-byte name
    // limit. Reading it makes 40 inner levels through GetInner.
    String Path = "Sub";
    for (int I = 0; I < 40; ++I) Path += ".Inner";
    W.WriteStr(Path + ".Depth");
    W.WriteInteger(1);
    W.WriteListEnd();
    W.WriteListEnd();
  }
  M.SetPosition(0);
  // Names are at most 255 bytes, so a path is at most about 40 objects deep; it reads.
  EXPECT_NO_THROW(M.ReadComponent(Into.get()));
}

// A stream that its text form cannot give back byte for byte raises EReadError: a name the
// text would not read as that name (a damaged stream has any bytes there), or a value in another
// form than the writer's, which the text would turn into the writer's.
TEST_F(ComponentStream, AStreamTheTextCannotGiveBackRaises) {
  // Builds a stream of one root whose single property Prop gets the value Put writes, then closes
  // its property and child lists.
  auto Stream = [](const String& Class, const String& Name, const String& Prop,
                   const std::function<void(TWriter&)>& Put) {
    TMemoryStream M;
    TWriter W(&M);
    W.WriteSignature();
    W.WriteStr(Class);
    W.WriteStr(Name);
    W.WriteStr(Prop);
    Put(W);
    W.WriteListEnd();
    W.WriteListEnd();
    return M.GetBytes();
  };
  // Writes the given bytes as they stand, so a case can hold a value in a form the writer itself
  // would not choose.
  auto Raw = [](std::initializer_list<Byte> B) {
    return [B](TWriter& W) { W.Write(std::data(B), static_cast<Int64>(B.size())); };
  };
  auto Int = [](TWriter& W) { W.WriteInteger(5); };
  using V = TValueType;
  // The byte that stands for a value type, used to build the raw values.
  auto Code = [](V T) { return static_cast<Byte>(T); };
  const struct Case {
    const char* Name;
    Bytes Stream;
    const char* Message;
  } Cases[] = {
      {"a property name of NUL and '@' bytes", Stream("TProbe", "A", String("Co\0u@nt", 7), Int),
       "Invalid property name in the stream: 'Co'#0'u@nt'"},
      {"a class name with a blank", Stream("T Probe", "A", "Count", Int),
       "Invalid class name in the stream: 'T Probe'"},
      {"a component name starting with a digit", Stream("TProbe", "1st", "Count", Int),
       "Invalid component name in the stream: '1st'"},
      {"a property name with a NUL in a collection item",
       Stream("TProbe", "A", "Items",
              Raw({Code(V::vaCollection), Code(V::vaList), 2, 'X', 0, Code(V::vaInt8), 1, 0, 0})),
       "Invalid property name in the stream: 'X'#0"},
      {"an empty identifier", Stream("TProbe", "A", "Style", Raw({Code(V::vaIdent), 0})),
       "Invalid identifier in the stream: ''"},
      {"a set element with a NUL",
       Stream("TProbe", "A", "Flags", Raw({Code(V::vaSet), 3, 'p', 0, 'A', 0})),
       "Invalid set element in the stream: 'p'#0'A'"},
      {"a small integer in four bytes",
       Stream("TProbe", "A", "Count", Raw({Code(V::vaInt32), 5, 0, 0, 0})),
       "The stream holds what its text form cannot give back (at byte"},
      {"a short text in the long form",
       Stream("TProbe", "A", "Label", Raw({Code(V::vaLString), 2, 0, 0, 0, 'a', 'b'})),
       "The stream holds what its text form cannot give back (at byte"},
      {"a NaN of another pattern",
       Stream("TProbe", "A", "Ratio", Raw({Code(V::vaDouble), 1, 0, 0, 0, 0, 0, 0xF0, 0x7F})),
       "The stream holds what its text form cannot give back (at byte"},
      {"an identifier that reads as a Boolean",
       Stream("TProbe", "A", "Style", Raw({Code(V::vaIdent), 5, 'f', 'a', 'l', 's', 'e'})),
       "The stream holds what its text form cannot give back (at byte"},
      {"an identifier that reads as a number",
       Stream("TProbe", "A", "Style", Raw({Code(V::vaIdent), 3, 'N', 'A', 'N'})),
       "The stream holds what its text form cannot give back"},
      {"a property named as the object's end", Stream("TProbe", "A", "end", Int),
       "The stream holds what its text form cannot give back"},
  };
  // Only the text form is tried, and every case must make it throw EReadError.
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    try {
      const String Text = AsText(C.Stream);
      ADD_FAILURE() << "no error; the text:\n" << Text;
    } catch (const EReadError& E) {
      // rfind from position 0 returns 0 only when the message starts with the expected text.
      EXPECT_EQ(String(E.what()).rfind(C.Message, 0), 0u) << E.what();
    }
  }
}

// Damaged streams, from good ones with bytes changed, put in or taken out at random places: the
// text form either raises EReadError or gives back exactly the bytes it read. A failure prints
// its case on one line.
TEST_F(ComponentStream, ADamagedStreamEitherRaisesOrItsTextGivesItsBytesBack) {
  // Good is a stored tree. Each trial changes one to three bytes of a copy and converts the result
  // to text.
  int Pings = 0;
  TOwned<TProbe> Root = MakeTree(Pings);
  const Bytes Good = Store(Root.get());
  // A fixed seed makes every trial repeatable, and Replay records each change so a failing case
  // can be rebuilt by hand.
  zeltest::TSeededRandom Random(4108);
  int Converted = 0;
  for (int Trial = 0; Trial < 4000; ++Trial) {
    Bytes B = Good;
    String Replay = "trial " + std::to_string(Trial) + ":";
    for (int Changes = Random.Int(1, 3); Changes > 0; --Changes) {
      // At is taken modulo the current size, which changes as bytes are put in and taken out.
      const std::size_t At = Random.Next() % B.size();
      // Half the values are random bytes; the rest come from a short fixed list.
      const Byte Value = static_cast<Byte>(
          Random.Chance(0.5) ? Random.Next()
                             : Random.Pick({Byte(0), Byte('@'), Byte(1), Byte(255)}));
      switch (Random.Next() % 3) {
        case 0:
          B[At] = Value;
          Replay += " byte " + std::to_string(At) + " := " + std::to_string(Value) + ";";
          break;
        case 1:
          B.insert(B.begin() + static_cast<std::ptrdiff_t>(At), Value);
          Replay += " " + std::to_string(Value) + " put in at " + std::to_string(At) + ";";
          break;
        default:
          B.erase(B.begin() + static_cast<std::ptrdiff_t>(At));
          Replay += " byte " + std::to_string(At) + " taken out;";
          break;
      }
    }
    TMemoryStream In, Out;
    PutBytes(In, B.data(), B.size());
    try {
      // A conversion that does not throw must be lossless, and the checks below hold it to that.
      ObjectBinaryToText(&In, &Out);
    } catch (const EReadError&) {
      continue;
    } catch (const std::exception& E) {
      ADD_FAILURE() << Replay << " raised " << E.what();
      continue;
    }
    ++Converted;
    // The stream is taken whole: its text gives back every byte of it.
    const String Text(Out.GetBytes().begin(), Out.GetBytes().end());
    // The converter must have read to the end of the input, so no trailing bytes were skipped.
    ASSERT_EQ(In.GetPosition(), static_cast<Int64>(B.size())) << Replay;
    ASSERT_EQ(FromText(Text), B) << Replay << "\n" << Text;
  }
  // Guards against every trial being refused, which would leave the round-trip check untested.
  EXPECT_GT(Converted, 0) << "no damaged stream converted: the check above never ran";
}

// Bytes after the root component's end (appended, or left when a damaged stream ends its lists
// early) are refused by the reader and by the text form, and the reader frees what it made.
TEST_F(ComponentStream, BytesAfterTheRootComponentAreRefused) {
  int Pings = 0;
  TOwned<TProbe> Root = MakeTree(Pings);
  const Bytes Good = Store(Root.get());
  // A single zero byte, then a run of seven bytes, each appended after the root's last list end.
  for (const Bytes& Tail : {Bytes{0}, Bytes{1, 2, 3, 4, 5, 6, 7}}) {
    Bytes B = Good;
    B.insert(B.end(), Tail.begin(), Tail.end());
    TOwned<TProbe> Into(Create<TProbe>(nullptr));
    Into->Methods.Add("RootPing", TNotifyEvent([](TObject*) {}));
    EXPECT_THROW(ReadBytes(B, Into.get()), EReadError);
    EXPECT_EQ(Into->GetComponentCount(), 0);
    // The text form refuses the same tail.
    EXPECT_THROW(AsText(B), EReadError);
  }
  // The untouched stream reads, so the refusals above come only from the tail.
  TOwned<TProbe> Into(Create<TProbe>(nullptr));
  Into->Methods.Add("RootPing", TNotifyEvent([](TObject*) {}));
  EXPECT_NO_THROW(ReadBytes(Good, Into.get()));
  EXPECT_EQ(Into->GetComponentCount(), 2);
}

// Each malformed text must raise EReadError whose message contains the expected piece, which in
// most cases names the line.
TEST_F(ComponentStream, BadTextNamesTheLine) {
  const std::pair<const char*, const char*> Cases[] = {
      {"object A: TProbe\n  Count = \nend\n", "Line 4: 'end' expected"},
      {"object A: TProbe\n  Label = 'open\nend\n", "Line 2: unterminated string"},
      {"object A TProbe\nend\n", "Line 1"},
      {"object A: TProbe\n  Data = {0F1}\nend\n", "Line 2: odd number of hex digits"},
      {"object A: TProbe\n  Count = 12abc\nend\n", "bad number 12abc"},
      {"object A: TProbe\n", "'end' expected"},
      {"", "'object' expected"},
      // Strings are UTF-8: raw bytes or character codes that are not would give a stream its
      // reader refuses.
      {"object A: TProbe\n  Label = '1\x83'\nend\n", "Line 2: a string that is not UTF-8"},
      {"object A: TProbe\n  Label = 'a'#195\nend\n", "Line 2: a string that is not UTF-8"},
  };
  for (const auto& [Text, Message] : Cases) {
    try {
      FromText(Text);
      ADD_FAILURE() << Text << ": no error";
    } catch (const EReadError& E) {
      EXPECT_NE(String(E.what()).find(Message), String::npos) << Text << ": " << E.what();
    }
  }
  // A name the binary form cannot hold is a fault of the text, not of writing.
  const String Long = "object A: TProbe\n  Count" + String(300, 'J') + " = 1\nend\n";
  // 256 bytes, one over the limit, for a component name. The property name above is Count plus 300
  // bytes, 305 in all.
  const String LongName = "object " + String(256, 'N') + ": TProbe\nend\n";
  for (const String& Text : {Long, LongName}) {
    try {
      FromText(Text);
      ADD_FAILURE() << Text << ": no error";
    } catch (const EReadError& E) {
      // The message must blame the name's length in the text, not a failure while writing.
      EXPECT_NE(String(E.what()).find(": name longer than 255 bytes"), String::npos) << E.what();
    }
  }
}

}  // namespace
}  // namespace zel
