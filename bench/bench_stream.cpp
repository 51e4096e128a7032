// Component stream speed: a report-sized tree (20 bands of 50 elements) written, read back and
// converted to and from the text form. Prints components per second and MB/s.
#include "TestComponents.h"
#include "platform/component/ObjectText.h"

#include <QElapsedTimer>
#include <cstdio>
#include <functional>
#include <memory>

using namespace Bxr;

// Builds the tree on the heap and hands it to the caller, who must delete the root. It has three
// levels: the root, 20 bands under it, and 50 elements under each band. The component count in
// main is worked out by hand from these loop bounds, so change both together.
static TTestNode* makeReport()
{
    auto* root = new TTestNode;
    root->SetName("Report1");
    for (int b = 0; b < 20; ++b) {
        TTestNode* band = root->AddKid(QStringLiteral("Band%1").arg(b));
        band->Lines()->SetText("band comment\n");
        for (int e = 0; e < 50; ++e) {
            TTestNode* el = band->AddKid(QStringLiteral("El%1_%2").arg(b).arg(e));
            el->Small = e;
            el->Large = 100000 + e;
            el->Ext = e * 1.25;
            el->Ascii = QStringLiteral("Customers.Name + ' ' + Customers.City");
            // Holds two letters outside ASCII, so the stream and the text form both have to carry
            // such characters as well as the plain string above.
            el->Utf = QString::fromUtf8("Grüße");
            el->Kind = TTestNode::tkFirst;
            el->Frame()->Width = 2;
        }
    }
    return root;
}

// Returns the mean time of one call, not the fastest: 20 runs taking 0.5 s in all give 0.025. runs
// must be above zero, as it is the divisor.
static double seconds(int runs, const std::function<void()>& f)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < runs; ++i) f();
    return t.nsecsElapsed() / 1e9 / runs;
}

int main()
{
    // Has to come before the read below: StreamToComponent is given only bytes, so it must find
    // the class to create by itself.
    RegisterClass<TTestNode>();
    std::unique_ptr<TTestNode> root(makeReport());
    const int components = 1 + 20 + 20 * 50;
    const QByteArray stream = ComponentToStream(root.get());
    const QString text = ObjectBinaryToText(stream);
    // Size of the binary stream in units of a million bytes. All four rates use it, the two text
    // conversions included, so their MB/s figures do not refer to the length of the text.
    const double mb = stream.size() / 1e6;
    const int runs = 20;

    const double write = seconds(runs, [&] { ComponentToStream(root.get()); });
    // The tree read back belongs to the caller, so it is deleted inside the timed call. The read
    // figure therefore includes destroying 1021 components.
    const double read = seconds(runs, [&] { delete StreamToComponent(stream); });
    const double toText = seconds(runs, [&] { ObjectBinaryToText(stream); });
    const double fromText = seconds(runs, [&] { ObjectTextToBinary(text); });

    std::printf("tree: %d components, stream %.1f KB, text %.1f KB\n", components, stream.size() / 1e3,
                text.toUtf8().size() / 1e3);
    std::printf("write:          %8.0f components/s  %6.1f MB/s\n", components / write, mb / write);
    std::printf("read:           %8.0f components/s  %6.1f MB/s\n", components / read, mb / read);
    std::printf("binary to text: %8.0f components/s  %6.1f MB/s\n", components / toText, mb / toText);
    std::printf("text to binary: %8.0f components/s  %6.1f MB/s\n", components / fromText, mb / fromText);
    return 0;
}
