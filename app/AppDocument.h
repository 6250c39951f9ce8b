// The one document of the program: it holds the current program model that the view and the pages edit.
#pragma once

class CAudio_Data;

class CAppDocument
{
public:
    CAudio_Data* GetAudioData() { return nullptr; }
};
