#pragma once
// Every picture the windows show (the board's, the new-game dialog's preview, the open-picture
// dialog's pane) is read through here. Widget tests put a reader of their own in its place to see
// what surrounds a read, such as the cursor.

#include <functional>
#include <string>

class TFastDIB;

using TPictureReader = std::function<void(const std::string& fileName, TFastDIB& dib)>;

// Reads fileName into dib as LoadPicture does, or through the reader put in its place.
void ReadShownPicture(const std::string& fileName, TFastDIB& dib);
// An empty reader gives LoadPicture back.
void SetPictureReader(TPictureReader reader);
const TPictureReader& PictureReader();
