// viewer: the PNG pictures of a folder, one at a time, in an image view filling a resizable
// window under a menu bar and a tool bar, with a status line below. `viewer FILE` starts at that
// file among its folder's pictures, `viewer FOLDER` at the first of them; a picture is a file whose
// name ends in .png, any case, in the order of the names' bytes.
//
// View > Fit to window (Ctrl+F) shrinks a larger picture to the window, View > Actual size
// (Ctrl+1) shows it pixel for pixel with scroll bars; Go > Next (Right) and Go > Previous
// (Left) move through the folder, stopping at either end; File > Quit (Ctrl+Q) and the close
// button end it. The tool bar's buttons are Previous and Next, then Fit to window and Actual
// size, of which the one in use stays pressed. Each change is written to out, one line, and shown
// in the status line:
//     picture "sunset.png": 640 x 480, 2 of 5
//     picture "broken.png": a damaged or cut-short PNG: Not enough image data
//     view: fit to window
// A picture that cannot be read says why and shows nothing; the others still show. The
// window is called "Bevel viewer".
#pragma once

#include <cstdio>
#include <string>

// Runs until the end; 0, or 1 with a message on stderr when path is neither a readable
// folder nor a file, the folder has no pictures, or the window cannot be made.
int viewerRun(const std::string& path, std::FILE* out);
