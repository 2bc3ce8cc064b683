#pragma once

// Control and message texts as Windows writes them, turned into what GTK shows.

#include <string>
#include <vector>

// A Windows text with '&' mnemonics ("&Help") as a GTK mnemonic text ("_Help"): "&&" is an
// ampersand, an underscore is doubled so that it shows as itself, and a lone '&' at the end
// shows nothing.
std::string GtkMnemonicText(const std::string& windowsText);

// Whether a Windows text underlines a character: an '&' before anything but another '&'.
bool TextHasMnemonic(const std::string& windowsText);

// CR LF (and a lone CR) as the line feed GTK breaks lines at.
std::string UnixLineBreaks(const std::string& text);

// GTK shows only UTF-8. A text that is UTF-8 is shown as it is; in one that is not, every byte
// that is not part of a UTF-8 character is shown as its Latin-1 character ("\xE9diteur" as
// "\u00E9diteur"), the likely origin of such names, so that the user recognises it.
std::string ShownBytes(const std::string& bytes);

// What a field the program filled with `filled` holds when it shows `shown`: the very bytes it
// was filled with while it shows them as ShownBytes made them (the user changed nothing, so
// nothing is lost that GTK could not show), else what it shows, in UTF-8: the user's own text.
std::string FieldBytes(const std::string& filled, const std::string& shown);

// A message as a message box shows it: at most `maxChars` characters of a UTF-8 text, its
// beginning and its end with an ellipsis between, so that the reported name's end shows too.
// GTK lays out a long unbroken text in a time that grows with its square; a 128 kB argument would
// keep the box from appearing for minutes.
std::string ShortenedMessage(const std::string& utf8, std::size_t maxChars);

// One paragraph of a message as a message box lays it out (a line of the text, which wraps).
struct MessageParagraph {
    // The blanks it begins with: a margin its wrapped lines keep too, so that a listed item
    // stays one item to the eye.
    std::size_t indent = 0;
    // The rest of the line.
    std::string text;
    // Where `text` holds a path (a word that begins with '/' or "~/"), as byte offsets: its first
    // byte and the one after its last. A line is best not broken inside one.
    struct Path {
        std::size_t begin, end;
    };
    std::vector<Path> paths;
};

// The paragraphs of a message whose lines are separated by LF; an empty line is an empty one.
std::vector<MessageParagraph> MessageParagraphs(const std::string& text);
