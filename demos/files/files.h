// files: a folder's hierarchy and its entries, looked at and never changed. `files DIR` shows
// the folders under DIR as a tree on the left ("Folders") and the entries of the chosen folder
// as a table on the right ("Files": name, size, modified, kind), sorted by a click on a
// column's header (again: the other way), filtered by kind with a drop-down list ("Kind"), in
// one column or four by the tabs "List" and "Details". A right press on a row (or Shift+F10
// or the Menu key) opens its context menu ("Row": Copy name, Copy path, Show in tree); Up goes
// to the parent folder, Reload reads the folder again; the buttons and the column headers have
// tooltips. Every change the user makes is written to out as one line, the gallery's way:
//   table "Files": sorted by size, descending
//   tree "Folders": expanded /usr/share
//   context menu "Row": Copy path
// A path or name is written with each byte that is a control character or not UTF-8 as \xNN;
// the window (in the UTF-8 text mode) shows such a byte as "?", and so do Copy name and Copy
// path, which put the rest on the clipboard as it is.
// Folders are read without following links, so a link (a loop among them) is an entry of the
// kind "Link" and never a folder of the tree. A folder that cannot be read is shown empty with
// the reason in the line at the bottom, and said on standard error. Nothing on the disk is
// written, made, moved or removed. The window opens at 800 x 600, may be resized down to
// 640 x 480 and follows its size; F11 makes it full screen and back; the close button ends it.
#pragma once

#include <cstdio>
#include <string>

// Runs on the folder until the window's close button and frees everything; the window stays
// open for whoever called. Returns 0; 1 with a message on stderr when folder is not a folder
// that can be read, or the window or a gadget cannot be made.
int filesRun(const std::string& folder, std::FILE* out);
