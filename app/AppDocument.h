// The one document of the program: it owns the current program model that the view and the pages edit.
// The document with files and the recent-file list replaces this holder.
#pragma once

#include "model/Audio_Data.h"

class CAppDocument
{
public:
    CAudio_Data* GetAudioData() { return &m_audioData; }

private:
    CAudio_Data m_audioData;
};
