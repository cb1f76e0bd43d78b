#pragma once
// Every picture the windows show (the board's, the new-game dialog's preview, the open-picture
// dialog's pane) is read through here, whichever way it is read (at full size, at a reduced size,
// as a preview; on the GUI thread or a worker). Widget tests put a reader of their own in its place
// to see what surrounds a read, such as the cursor.

#include <functional>
#include <string>

// One read of a picture, as its caller does it.
using TPictureRead = std::function<void()>;
// Stands in the place of a read: it is handed the file and the read itself, and runs the read.
using TPictureReader = std::function<void(const std::string& fileName, const TPictureRead& read)>;

// Runs read, the reading of fileName, or the reader put in its place around it. May be called on
// a worker thread: the reader put in place must then bear being called there.
void ReadShownPicture(const std::string& fileName, const TPictureRead& read);
// An empty reader runs every read as it is.
void SetPictureReader(TPictureReader reader);
TPictureReader PictureReader();
