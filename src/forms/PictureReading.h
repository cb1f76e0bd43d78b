#pragma once
// Every picture the windows show (the board's, the new-game dialog's preview, the open-picture
// dialog's pane) is read through a reader, whichever way it is read (at full size, at a reduced
// size, as a preview; on the GUI thread or a worker). Widget tests give the windows a reader of
// their own to see what surrounds a read, such as the cursor.

#include <functional>
#include <string>

// One read of a picture, as its caller does it.
using TPictureRead = std::function<void()>;
// Stands in the place of a read: it is handed the file and the read itself, and runs the read.
// One given to the windows may be called on a worker thread and must bear being called there.
using TPictureReader = std::function<void(const std::string& fileName, const TPictureRead& read)>;

// Runs read, the reading of fileName, through reader; an empty reader runs it as it is.
void ReadShownPicture(const TPictureReader& reader, const std::string& fileName,
                      const TPictureRead& read);
