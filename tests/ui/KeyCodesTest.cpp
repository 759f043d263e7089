// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Qt keys to the virtual-key codes of the reader's key handling, on every keyboard layout and on
// virtual keyboards: a key whose symbol is a digit counts as that digit; another counts by its
// place on the main row where the platform tells it and the keymap is a real keyboard's.
#include "KeyCodes.h"

#include "Addressing.h"

#include <QTest>

using namespace quorvel;

// QTest keeps each data column's values in a QVariant, so the enum has to be known to Qt's
// meta-type system. The macro specialises a Qt template and so stands outside every namespace,
// with the type's full name.
Q_DECLARE_METATYPE(quorvel::KeyPlaces)

namespace {

struct TypedKey
{
    int key;
    Qt::KeyboardModifiers modifiers;
    // Where the places are X11 key codes, 10 to 18 are the main row's 1 to 9 and 19 is its 0: the
    // digit is the code less 9, with 10 wrapping round to 0.
    quint32 scanCode;
};

TypedKey typed(int key, quint32 scanCode, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The braces fill TypedKey in the order of its fields, which is not the order of the
    // parameters: the modifiers come last above so that they can be left out.
    return {key, modifiers, scanCode};
}

} // namespace

// Has to follow TypedKey and come before the first column that holds such a list.
Q_DECLARE_METATYPE(QList<TypedKey>)

class KeyCodesTest : public QObject
{
    Q_OBJECT

private slots:
    void keyGivesItsCode_data()
    {
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<uint>("scanCode");
        QTest::addColumn<KeyPlaces>("places");
        QTest::addColumn<int>("expected");

        const auto x11 = KeyPlaces::X11KeyCodes;
        const auto unknown = KeyPlaces::Unknown;
        const Qt::KeyboardModifiers none = Qt::NoModifier;
        const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
        const Qt::KeyboardModifiers shift = Qt::ShiftModifier;

        // The main row, on layouts with digits on the unshifted keys and without.
        QTest::newRow("us: 3 on the main row") << int(Qt::Key_3) << none << 12u << x11 << 51;
        // A quotation mark is no digit, so the place decides: 12 - 9 = 3, and a main row digit's
        // code is 48 plus the digit, here 51.
        QTest::newRow("fr: \" at the place of 3")
            << int(Qt::Key_QuoteDbl) << none << 12u << x11 << 51;
        QTest::newRow("fr: & at the place of 1")
            << int(Qt::Key_Ampersand) << none << 10u << x11 << 49;
        QTest::newRow("fr: è at the place of 7") << int(Qt::Key_Egrave) << none << 16u << x11 << 55;
        QTest::newRow("fr: ç at the place of 9")
            << int(Qt::Key_Ccedilla) << none << 18u << x11 << 57;
        QTest::newRow("fr: à at the place of 0") << int(Qt::Key_Agrave) << none << 19u << x11 << 48;
        QTest::newRow("fr: Shift+\" gives 3, still 3")
            << int(Qt::Key_3) << shift << 12u << x11 << 51;
        // Shift changes the symbol but not the place, so key code 12 still gives 51.
        QTest::newRow("us: Shift+3 gives #, still 3")
            << int(Qt::Key_NumberSign) << shift << 12u << x11 << 51;
        QTest::newRow("de: 0 on the main row") << int(Qt::Key_0) << none << 19u << x11 << 48;

        // A virtual keyboard's keymap puts the characters it types on key codes of its own
        // (wtype 307: 3 on 9, 0 on 10, 7 on 11): a digit is the digit it shows.
        QTest::newRow("wtype: 3 on key code 9 is 3") << int(Qt::Key_3) << none << 9u << x11 << 51;
        // The digit shown has to be looked at before the place: key code 10 taken first would give
        // 1, code 49.
        QTest::newRow("wtype: 0 on key code 10 is 0, not 1")
            << int(Qt::Key_0) << none << 10u << x11 << 48;
        QTest::newRow("wtype: 7 on key code 11 is 7, not 2")
            << int(Qt::Key_7) << none << 11u << x11 << 55;

        // Keys beside the main row's digits, and the keypad, count as before.
        QTest::newRow("de: ß after the 0 carries no digit")
            << int(Qt::Key_ssharp) << none << 20u << x11 << vk::Other;
        // Key code 49 here and 48 in the next row equal the virtual-key codes of 1 and 0, so a
        // scan code handed through unchanged would fail these rows.
        QTest::newRow("us: ` before the 1 carries no digit")
            << int(Qt::Key_QuoteLeft) << none << 49u << x11 << vk::Other;
        QTest::newRow("fr: ù carries no digit")
            << int(Qt::Key_Ugrave) << none << 48u << x11 << vk::Other;
        // Keypad digits have codes of their own, 96 plus the digit: 96 + 7 = 103, where the main
        // row's 7 is 55.
        QTest::newRow("keypad 7") << int(Qt::Key_7) << keypad << 79u << x11 << 103;
        QTest::newRow("keypad 0") << int(Qt::Key_0) << keypad << 90u << x11 << 96;
        // Same key code and modifier as keypad 7 above; only the key Qt reports tells the two
        // apart.
        QTest::newRow("keypad Home with Num Lock off")
            << int(Qt::Key_Home) << keypad << 79u << x11 << vk::Home;
        QTest::newRow("Shift is a key of its own")
            << int(Qt::Key_Shift) << none << 50u << x11 << vk::Shift;
        // Letters go by their symbol, not their place: A is 65 even where a US keyboard has Q, 81.
        QTest::newRow("fr: A at the place of Q") << int(Qt::Key_A) << none << 24u << x11 << 65;
        QTest::newRow("Enter") << int(Qt::Key_Return) << none << 36u << x11 << vk::Enter;
        QTest::newRow("the keypad's Enter is Enter")
            << int(Qt::Key_Enter) << keypad << 104u << x11 << vk::Enter;

        // Where the platform tells no places, the key Qt reports decides.
        QTest::newRow("no places: 3") << int(Qt::Key_3) << none << 0u << unknown << 51;
        // Key code 12 gave 51 for this same key above; with unknown places the scan code must be
        // ignored.
        QTest::newRow("no places: \" carries no digit")
            << int(Qt::Key_QuoteDbl) << none << 12u << unknown << vk::Other;
        QTest::newRow("no places: keypad 5") << int(Qt::Key_5) << keypad << 0u << unknown << 101;
        QTest::newRow("no places: the keypad's Enter is Enter")
            << int(Qt::Key_Enter) << keypad << 0u << unknown << vk::Enter;
    }
    void keyGivesItsCode()
    {
        QFETCH(int, qtKey);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(uint, scanCode);
        QFETCH(KeyPlaces, places);
        QFETCH(int, expected);
        // Each row is a single call that is handed all it depends on, so no row can affect
        // another. What earlier keys change is tested through KeyCodeReader below.
        QCOMPARE(virtualKeyCode(qtKey, modifiers, scanCode, places), expected);
    }

    // Keys typed one after another into one window, from real keyboards and virtual ones.
    void keysReadInTurn_data()
    {
        QTest::addColumn<QList<TypedKey>>("keys");
        QTest::addColumn<QList<int>>("expected");
        const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
        const QList<int> iii7{51, 48, 55};

        QTest::newRow("us: 3 0 7")
            << QList<TypedKey>{typed(Qt::Key_3, 12), typed(Qt::Key_0, 19), typed(Qt::Key_7, 16)}
            << iii7;
        QTest::newRow("fr: the unshifted keys under 3 0 7")
            << QList<TypedKey>{typed(Qt::Key_QuoteDbl, 12), typed(Qt::Key_Agrave, 19),
                               typed(Qt::Key_Egrave, 16)}
            << iii7;
        QTest::newRow("wtype 307 in one call: its keymap's key codes 9, 10, 11")
            << QList<TypedKey>{typed(Qt::Key_3, 9), typed(Qt::Key_0, 10), typed(Qt::Key_7, 11)}
            << iii7;
        // One key code stands for three digits in turn, so a symbol remembered for key code 9
        // would give wrong answers here.
        QTest::newRow("wtype 3, 0 and 7 one call each: key code 9 every time")
            << QList<TypedKey>{typed(Qt::Key_3, 9), typed(Qt::Key_0, 9), typed(Qt::Key_7, 9)}
            << iii7;
        // Key code 9 is Escape's on a real keyboard, so a letter there shows that the places can't
        // be relied on. Without that, è on 10 would count as 1 and à on 11 as 2.
        QTest::newRow("wtype's accented letters on the main row's key codes carry no digit")
            << QList<TypedKey>{typed(Qt::Key_Eacute, 9), typed(Qt::Key_Egrave, 10),
                               typed(Qt::Key_Agrave, 11)}
            << QList<int>{vk::Other, vk::Other, vk::Other};
        QTest::newRow("wtype's letters on the main row's key codes are letters")
            << QList<TypedKey>{typed(Qt::Key_A, 9), typed(Qt::Key_B, 10), typed(Qt::Key_C, 11)}
            << QList<int>{65, 66, 67};
        // The same & on key code 10 gives no digit after the 3 on key code 9, but 49 once Escape
        // has come from its own place.
        QTest::newRow("fr after wtype: the places count again from Escape")
            << QList<TypedKey>{typed(Qt::Key_3, 9), typed(Qt::Key_Ampersand, 10),
                               typed(Qt::Key_Escape, 9), typed(Qt::Key_Ampersand, 10)}
            << QList<int>{51, vk::Other, vk::Escape, 49};
        // The shifted 1 comes from key code 10, its own place (10 - 9 = 1), so é on 11 counts by
        // place again: 2, code 50.
        QTest::newRow("fr after wtype: the places count again from a digit on its place")
            << QList<TypedKey>{typed(Qt::Key_3, 9), typed(Qt::Key_1, 10, shift),
                               typed(Qt::Key_Eacute, 11)}
            << QList<int>{51, 49, 50};
        QTest::newRow("the keypad's digits tell nothing of the keymap")
            << QList<TypedKey>{typed(Qt::Key_3, 9), typed(Qt::Key_5, 84, Qt::KeypadModifier),
                               typed(Qt::Key_Ampersand, 10)}
            << QList<int>{51, 101, vk::Other};
        // A shifted digit away from its place doesn't speak against the keymap: 7 on key code 11
        // is 55, and the bracket on that same key still counts by place as 2, code 50.
        QTest::newRow("digits given in another order on the main row, with Shift")
            << QList<TypedKey>{typed(Qt::Key_7, 11, shift), typed(Qt::Key_BracketLeft, 11)}
            << QList<int>{55, 50};
    }
    void keysReadInTurn()
    {
        QFETCH(QList<TypedKey>, keys);
        QFETCH(QList<int>, expected);
        // One reader takes all the keys of a row, since what it learned from earlier keys decides
        // later ones. Each row gets a new reader, which starts out relying on the places.
        KeyCodeReader reader(KeyPlaces::X11KeyCodes);
        QList<int> codes;
        for (const TypedKey &key : keys)
            codes.append(reader.virtualKeyCode(key.key, key.modifiers, key.scanCode));
        QCOMPARE(codes, expected);
    }

    void platformsThatTellPlaces_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<KeyPlaces>("expected");
        QTest::newRow("X11") << QStringLiteral("xcb") << KeyPlaces::X11KeyCodes;
        // Wayland's keymaps number the keys as X11 does, the kernel's key code plus 8, so one set
        // of places serves both.
        QTest::newRow("Wayland") << QStringLiteral("wayland") << KeyPlaces::X11KeyCodes;
        QTest::newRow("Wayland over EGL")
            << QStringLiteral("wayland-egl") << KeyPlaces::X11KeyCodes;
        QTest::newRow("offscreen") << QStringLiteral("offscreen") << KeyPlaces::Unknown;
        QTest::newRow("a frame buffer") << QStringLiteral("linuxfb") << KeyPlaces::Unknown;
    }
    void platformsThatTellPlaces()
    {
        QFETCH(QString, platform);
        QFETCH(KeyPlaces, expected);
        // The platform is passed by name, so each one can be checked without running on it.
        QCOMPARE(keyPlacesOf(platform), expected);
    }
};

// Starts a QCoreApplication only: the tests pass key values directly and need no window or
// display.
QTEST_GUILESS_MAIN(KeyCodesTest)
#include "KeyCodesTest.moc"
