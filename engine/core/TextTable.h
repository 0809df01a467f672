// Text tables: the helpers with which a data text ("weapons.txt", "land.txt") is cut into named blocks
// ("Name" ... "{" body "}"), lines and TAB-separated fields. Lines end at CR, LF or the end of the text and hold
// at most 1024 characters.
#pragma once

#include "engine/core/StringArray.h"

const int kMaxTableLine = 1024;

// Finds "name", then the "{" after it, then the first "}" after that, which is overwritten with 0 so the body is a
// C string. 0, -1 (no name, or no "{" after it), -2 (no "}"; the text is unchanged).
int         FindBlock(char* text, const char* name, char** bodyStart, char** bodyEnd);
void        RestoreBlockEnd(char* end);         // puts the "}" back before the text is searched again

// Copies one line (up to 0, CR or LF) and terminates it; the length, or -1 when it is longer than max (the
// destination then holds max characters and no terminator). The destination needs max + 1 bytes.
int         CopyLine(const char* source, char* destination, int max);

const char* SkipPast(const char* text, const char* needle);    // right behind the first occurrence, or null
char*       SkipPast(char* text, const char* needle);
void        SkipBlanks(const char** pointer);   // spaces and tabs
void        SkipBlanks(char** pointer);
void        SkipLineEnds(const char** pointer); // CR and LF
void        SkipLineEnds(char** pointer);
void        SkipToNextLine(const char** pointer);
bool        IsBlank(char ch);

// Appends the fields of a text to the array: a trailing separator adds no empty field, two in a row give one.
void        SplitString(const char* text, const char* separator, StringArray* out);

int         ReplaceChars(char* text, char from, char to);
// "key value" lines: the rest of the key's line with trailing blanks cut; the length, -1 no key, -2 too long.
int         GetKeyValue(const char* text, const char* key, char* destination, int size);
int         GetKeyInt(const char* text, const char* key, int* value);      // 1, -3 not a number, or the code above
int         GetKeyFloat(const char* text, const char* key, float* value);
int         ScanInt(const char* text, int* value);                          // 1 when a number was read
int         ScanFloat(const char* text, float* value);
