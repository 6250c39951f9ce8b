// Resource ids: bitmaps (IDB_) and controls (IDC_). Every IDB_ id has an entry in the bitmap table
// (res/BitmapTable.cpp); ranges are given by their first id and a count.
#pragma once

// ---- Bitmaps: main view ------------------------------------------------------------------------------
inline constexpr unsigned IDB_PROGRAM_ICON = 128;       // 32 x 32, window and About box
inline constexpr unsigned IDB_VIEW_BACKGROUND_CN = 361; // 1000 x 670
inline constexpr unsigned IDB_VIEW_BACKGROUND_EN = 362;

// ---- Bitmaps: live page backgrounds (plain; the pages draw their labels as text) ---------------------
inline constexpr unsigned IDB_HOME_BACKGROUND_CN = 367; // 978 x 552
inline constexpr unsigned IDB_HOME_BACKGROUND_EN = 368;
inline constexpr unsigned IDB_MUSIC_BACKGROUND_EN = 369; // input EQ page, 978 x 552
inline constexpr unsigned IDB_MUSIC_BACKGROUND_CN = 370;
inline constexpr unsigned IDB_MIC_BACKGROUND_EN = 371;
inline constexpr unsigned IDB_MIC_BACKGROUND_CN = 372;
inline constexpr unsigned IDB_EFFECT_BACKGROUND_EN = 373; // 978 x 552
inline constexpr unsigned IDB_EFFECT_BACKGROUND_CN = 374;
inline constexpr unsigned IDB_OUTPUT_BACKGROUND_EN = 375; // 976 x 550
inline constexpr unsigned IDB_OUTPUT_BACKGROUND_CN = 376;

inline constexpr unsigned IDB_LINK_OFF = 330; // link indicator, unconnected
inline constexpr unsigned IDB_LINK_ON = 331;  // connected

inline constexpr unsigned IDB_COMBO_NORMAL = 396;
inline constexpr unsigned IDB_COMBO_HOVER = 395;

inline constexpr unsigned IDB_VOLUME_DOWN = 364;
inline constexpr unsigned IDB_VOLUME_DOWN_HOVER = 365;
inline constexpr unsigned IDB_VOLUME_UP = 366;
inline constexpr unsigned IDB_VOLUME_UP_HOVER = 363;

// Connect button: normal, hover; selected (connected), selected hover.
inline constexpr unsigned IDB_CONNECT_EN = 7056;
inline constexpr unsigned IDB_CONNECT_EN_HOVER = 7057;
inline constexpr unsigned IDB_DISCONNECT_EN = 7054;
inline constexpr unsigned IDB_DISCONNECT_EN_HOVER = 7055;
inline constexpr unsigned IDB_CONNECT_CN = 7052;
inline constexpr unsigned IDB_CONNECT_CN_HOVER = 7053;
inline constexpr unsigned IDB_DISCONNECT_CN = 7050;
inline constexpr unsigned IDB_DISCONNECT_CN_HOVER = 7051;

// Top-bar buttons, normal and hover.
inline constexpr unsigned IDB_SAVE_EN = 7060;
inline constexpr unsigned IDB_SAVE_EN_HOVER = 7071;
inline constexpr unsigned IDB_CALL_EN = 7061;
inline constexpr unsigned IDB_CALL_EN_HOVER = 7070;
inline constexpr unsigned IDB_IMPORT_EN = 7062;
inline constexpr unsigned IDB_IMPORT_EN_HOVER = 7072;
inline constexpr unsigned IDB_EXPORT_EN = 7063;
inline constexpr unsigned IDB_EXPORT_EN_HOVER = 7073;
inline constexpr unsigned IDB_SETTINGS_EN = 7064;
inline constexpr unsigned IDB_SETTINGS_EN_HOVER = 7074;
inline constexpr unsigned IDB_HELP_EN = 7065;
inline constexpr unsigned IDB_HELP_EN_HOVER = 7075;
inline constexpr unsigned IDB_SAVE_CN = 7080;
inline constexpr unsigned IDB_SAVE_CN_HOVER = 7091;
inline constexpr unsigned IDB_CALL_CN = 7081;
inline constexpr unsigned IDB_CALL_CN_HOVER = 7090;
inline constexpr unsigned IDB_IMPORT_CN = 7082;
inline constexpr unsigned IDB_IMPORT_CN_HOVER = 7092;
inline constexpr unsigned IDB_EXPORT_CN = 7083;
inline constexpr unsigned IDB_EXPORT_CN_HOVER = 7093;
inline constexpr unsigned IDB_SETTINGS_CN = 7084;
inline constexpr unsigned IDB_SETTINGS_CN_HOVER = 7094;
inline constexpr unsigned IDB_HELP_CN = 7085;
inline constexpr unsigned IDB_HELP_CN_HOVER = 7095;

// Page buttons: first id of twelve (page 0-11), normal and selected, per language.
inline constexpr unsigned kPageCount = 12;
inline constexpr unsigned IDB_PAGE_CN = 7300;
inline constexpr unsigned IDB_PAGE_CN_SELECTED = 7320;
inline constexpr unsigned IDB_PAGE_EN = 7340;
inline constexpr unsigned IDB_PAGE_EN_SELECTED = 7360;

// Left button of a linked output pair (MAIN, SURR, SURR.B): normal and selected.
inline constexpr unsigned IDB_LINKED_MAIN_CN = 7260;
inline constexpr unsigned IDB_LINKED_MAIN_CN_SELECTED = 7261;
inline constexpr unsigned IDB_LINKED_MAIN_EN = 7262;
inline constexpr unsigned IDB_LINKED_MAIN_EN_SELECTED = 7263;
inline constexpr unsigned IDB_LINKED_SURR_CN = 7264;
inline constexpr unsigned IDB_LINKED_SURR_CN_SELECTED = 7265;
inline constexpr unsigned IDB_LINKED_SURR_EN = 7266;
inline constexpr unsigned IDB_LINKED_SURR_EN_SELECTED = 7267;
inline constexpr unsigned IDB_LINKED_SURRB_CN = 7270;
inline constexpr unsigned IDB_LINKED_SURRB_CN_SELECTED = 7271;
inline constexpr unsigned IDB_LINKED_SURRB_EN = 7272;
inline constexpr unsigned IDB_LINKED_SURRB_EN_SELECTED = 7273;

// FBX button: first id of five (OFF, FBX1-FBX4), normal and hover.
inline constexpr unsigned kFbxModeCount = 5;
inline constexpr unsigned IDB_FBX = 7010;
inline constexpr unsigned IDB_FBX_HOVER = 7020;

// ---- Bitmaps: home page ----------------------------------------------------------------------------
// Block buttons of the diagram: normal, and the look for pointer over and pressed.
inline constexpr unsigned IDB_BLOCK_EQ_EN = 274; // 50 x 22
inline constexpr unsigned IDB_BLOCK_EQ_EN_HOVER = 275;
inline constexpr unsigned IDB_BLOCK_EQ_CN = 224;
inline constexpr unsigned IDB_BLOCK_EQ_CN_HOVER = 225;
inline constexpr unsigned IDB_BLOCK_EFFECT_EN = 296; // 50 x 22
inline constexpr unsigned IDB_BLOCK_EFFECT_EN_HOVER = 297;
inline constexpr unsigned IDB_BLOCK_EFFECT_CN = 230;
inline constexpr unsigned IDB_BLOCK_EFFECT_CN_HOVER = 237;
inline constexpr unsigned IDB_BLOCK_GAIN_DELAY_EN = 290; // 74 x 22
inline constexpr unsigned IDB_BLOCK_GAIN_DELAY_EN_HOVER = 289;
inline constexpr unsigned IDB_BLOCK_GAIN_DELAY_CN = 232;
inline constexpr unsigned IDB_BLOCK_GAIN_DELAY_CN_HOVER = 231;
inline constexpr unsigned IDB_BLOCK_LIMITER_EN = 292; // 50 x 22
inline constexpr unsigned IDB_BLOCK_LIMITER_EN_HOVER = 291;
inline constexpr unsigned IDB_BLOCK_LIMITER_CN = 234;
inline constexpr unsigned IDB_BLOCK_LIMITER_CN_HOVER = 233;
// Flat preset buttons, first id of a run: pointer over (key colour 0xFF00FF) and away (key colour 0).
inline constexpr unsigned IDB_QUICK_CALL_EN_OVER = 306; // four, 84 x 34
inline constexpr unsigned IDB_QUICK_CALL_EN_AWAY = 310;
inline constexpr unsigned IDB_QUICK_CALL_CN_OVER = 314;
inline constexpr unsigned IDB_QUICK_CALL_CN_AWAY = 318;
inline constexpr unsigned IDB_EFFECT_PRESET_EN_OVER = 298; // four shown, 84 x 34
inline constexpr unsigned IDB_EFFECT_PRESET_EN_AWAY = 302;
inline constexpr unsigned IDB_EFFECT_PRESET_CN_OVER = 248;
inline constexpr unsigned IDB_EFFECT_PRESET_CN_AWAY = 238;
inline constexpr unsigned IDB_SYS_DATA_EN_OVER = 295; // 86 x 28
inline constexpr unsigned IDB_SYS_DATA_EN_AWAY = 276;
inline constexpr unsigned IDB_SYS_DATA_CN_OVER = 266;
inline constexpr unsigned IDB_SYS_DATA_CN_AWAY = 267;

// ---- Bitmaps: settings dialog ------------------------------------------------------------------------
inline constexpr unsigned IDB_LANGUAGE = 7230; // 93 x 28: normal, hover; checked (Chinese) normal, hover
inline constexpr unsigned IDB_LANGUAGE_HOVER = 7231;
inline constexpr unsigned IDB_LANGUAGE_CHECKED = 7232;
inline constexpr unsigned IDB_LANGUAGE_CHECKED_HOVER = 7233;

// Band buttons of the equaliser pages: first id of sixteen (band 0-15), normal and selected row.
inline constexpr unsigned kBandButtonCount = 16;
inline constexpr unsigned IDB_BAND_SELECTED = 6200; // 32 x 24
inline constexpr unsigned IDB_BAND = 6220;
// Plain faces without a label, for buttons that draw their own caption over the face.
inline constexpr unsigned IDB_PLAIN_FACE = 8010; // 80 x 26
inline constexpr unsigned IDB_PLAIN_FACE_HOVER = 8011;
inline constexpr unsigned IDB_PLAIN_FACE_SELECTED = 8012;
inline constexpr unsigned IDB_PLAIN_FACE_SELECTED_HOVER = 8013;

// All Bypass, off and on, per language (one bitmap serves normal, hover and down).
inline constexpr unsigned IDB_ALL_BYPASS_EN = 392;
inline constexpr unsigned IDB_ALL_BYPASS_EN_ON = 393;
inline constexpr unsigned IDB_ALL_BYPASS_CN = 390;
inline constexpr unsigned IDB_ALL_BYPASS_CN_ON = 391;

// Mix path switch: off, off hover; on, on hover.
inline constexpr unsigned IDB_MIX_OFF = 7210;
inline constexpr unsigned IDB_MIX_OFF_HOVER = 7211;
inline constexpr unsigned IDB_MIX_ON = 7212;
inline constexpr unsigned IDB_MIX_ON_HOVER = 7213;

// Delay unit button: milliseconds, metres, feet, each normal then hover.
inline constexpr unsigned IDB_DELAY_UNIT = 7220;

// ---- Bitmaps: tabbed pages ---------------------------------------------------------------------------
inline constexpr unsigned IDB_MUTE_OFF = 335; // 30 x 20, volume strip mute
inline constexpr unsigned IDB_MUTE_ON = 336;
// Mix page output selectors 0-5: English first id of six, normal and shown (73 x 36); Chinese shown first
// id of six (71 x 34), its normal faces by output in kMixSelectorChinese.
inline constexpr unsigned IDB_MIX_OUTPUT_EN = 283;
inline constexpr unsigned IDB_MIX_OUTPUT_EN_SHOWN = 277;
inline constexpr unsigned IDB_MIX_OUTPUT_CN_SHOWN = 183;
inline constexpr unsigned kMixSelectorChinese[6] = {189, 190, 191, 192, 193, 182};

// ---- Bitmaps: sliders ---------------------------------------------------------------------------------
inline constexpr unsigned IDB_VOLUME_CHANNEL = 227; // 167 x 16
inline constexpr unsigned IDB_VOLUME_CHANNEL_ACTIVE = 228;
inline constexpr unsigned IDB_VOLUME_THUMB = 229; // 10 x 16
inline constexpr unsigned IDB_VOLUME_THUMB_ACTIVE = 226;
inline constexpr unsigned IDB_FADER_CHANNEL = 268; // 60 x 160, vertical
inline constexpr unsigned IDB_FADER_CHANNEL_ACTIVE = 140;
inline constexpr unsigned IDB_FADER_THUMB = 159; // 17 x 25
inline constexpr unsigned IDB_FADER_THUMB_ACTIVE = 160;
inline constexpr unsigned IDB_VALUE_CHANNEL = 381; // 199 x 22
inline constexpr unsigned IDB_VALUE_THUMB = 382;   // 9 x 18

// Scale control: background with a key colour of RGB 153, 204, 204, and its thumb, normal and pressed.
inline constexpr unsigned IDB_SCALE_BACKGROUND = 8001; // 64 x 232
inline constexpr unsigned IDB_SCALE_THUMB = 8002;      // 26 x 14
inline constexpr unsigned IDB_SCALE_THUMB_PRESSED = 8003;

// ---- Controls of the main view -----------------------------------------------------------------------
inline constexpr int IDC_LINK_INDICATOR = 7000;
inline constexpr int IDC_CONNECT = 1945;
inline constexpr int IDC_SOURCE_COMBO = 6401;
inline constexpr int IDC_HDMI_COMBO = 6403;
inline constexpr int IDC_SOURCE_NOTIFY = 6400;
inline constexpr int IDC_HDMI_NOTIFY = 6402;
inline constexpr int IDC_FBX = 7002;
inline constexpr int IDC_PRESET_CALL = 7003;
inline constexpr int IDC_PRESET_SAVE = 7004;
inline constexpr int IDC_IMPORT = 7005;
inline constexpr int IDC_EXPORT = 7006;
inline constexpr int IDC_SETTINGS = 7007;
inline constexpr int IDC_HELP = 7008;
inline constexpr int IDC_PAGE_FIRST = 7380; // 7380-7391
inline constexpr int IDC_TAB_FRAME = 2370;
inline constexpr int IDC_EFFECT_DOWN = 2166;
inline constexpr int IDC_EFFECT_UP = 2167;
inline constexpr int IDC_MIC_DOWN = 2168;
inline constexpr int IDC_MIC_UP = 2169;
inline constexpr int IDC_MUSIC_DOWN = 2335;
inline constexpr int IDC_MUSIC_UP = 2366;
inline constexpr int IDC_EFFECT_SLIDER = 2367;
inline constexpr int IDC_MIC_SLIDER = 2368;
inline constexpr int IDC_MUSIC_SLIDER = 2369;
inline constexpr int IDC_EFFECT_VALUE = 2363;
inline constexpr int IDC_MIC_VALUE = 2364;
inline constexpr int IDC_MUSIC_VALUE = 2365;

// ---- Controls of the output EQ page (template 173) -----------------------------------------------------
// Band rows 0-6: the first id of each column; row r adds r.
inline constexpr int IDC_OUT_BAND_BYPASS = 4600;
inline constexpr int IDC_OUT_BAND_GAIN_SPIN = 4610;
inline constexpr int IDC_OUT_BAND_GAIN = 4620;
inline constexpr int IDC_OUT_BAND_Q_SPIN = 4630;
inline constexpr int IDC_OUT_BAND_Q = 4640;
inline constexpr int IDC_OUT_BAND_FREQ_SPIN = 4650;
inline constexpr int IDC_OUT_BAND_FREQ = 4660;
inline constexpr int IDC_OUT_BAND_SLOPE = 4670;
inline constexpr int IDC_OUT_BAND_TYPE = 4680;
inline constexpr int IDC_OUT_BAND_BUTTON = 4690;
// Crossovers.
inline constexpr int IDC_OUT_HPF_KIND = 2097;
inline constexpr int IDC_OUT_HPF_SLOPE = 2098;
inline constexpr int IDC_OUT_HPF_FREQ = 2099;
inline constexpr int IDC_OUT_HPF_FREQ_SPIN = 2100;
inline constexpr int IDC_OUT_LPF_KIND = 2101;
inline constexpr int IDC_OUT_LPF_SLOPE = 2102;
inline constexpr int IDC_OUT_LPF_FREQ = 2103;
inline constexpr int IDC_OUT_LPF_FREQ_SPIN = 2104;
// Mix, gain and delay: edit, spin, slider (and the two switches) of Music, Mic, gain, delay in that order.
inline constexpr int IDC_OUT_MUSIC = 4700;
inline constexpr int IDC_OUT_MIC = 4701;
inline constexpr int IDC_OUT_GAIN = 4702;
inline constexpr int IDC_OUT_DELAY = 4703;
inline constexpr int IDC_OUT_MUSIC_SPIN = 4710;
inline constexpr int IDC_OUT_MIC_SPIN = 4711;
inline constexpr int IDC_OUT_GAIN_SPIN = 4712;
inline constexpr int IDC_OUT_DELAY_SPIN = 4713;
inline constexpr int IDC_OUT_MUSIC_SLIDER = 4720;
inline constexpr int IDC_OUT_MIC_SLIDER = 4721;
inline constexpr int IDC_OUT_GAIN_SLIDER = 4722;
inline constexpr int IDC_OUT_DELAY_SLIDER = 4723;
inline constexpr int IDC_OUT_MUSIC_ON = 4730;
inline constexpr int IDC_OUT_MIC_ON = 4731;
inline constexpr int IDC_OUT_DELAY_UNIT = 4732;
// Limiter: edits, then spins.
inline constexpr int IDC_OUT_THRESHOLD = 4740;
inline constexpr int IDC_OUT_ATTACK = 4741;
inline constexpr int IDC_OUT_RELEASE = 4742;
inline constexpr int IDC_OUT_THRESHOLD_SPIN = 4743;
inline constexpr int IDC_OUT_ATTACK_SPIN = 4744;
inline constexpr int IDC_OUT_RELEASE_SPIN = 4745;
inline constexpr int IDC_OUT_ALL_BYPASS = 2166;
inline constexpr int IDC_OUT_GRAPH = 2120;
inline constexpr int IDC_OUT_BAND_SCROLL = 2226;

// ---- Controls of the older output-EQ dialog ------------------------------------------------------------
// Band rows 0-5: first id of six.
inline constexpr int IDC_OLD_BAND_FREQ = 3540;
inline constexpr int IDC_OLD_BAND_FREQ_SPIN = 3550;
inline constexpr int IDC_OLD_BAND_WIDTH = 3580;
inline constexpr int IDC_OLD_BAND_WIDTH_SPIN = 3556;
inline constexpr int IDC_OLD_BAND_GAIN = 3592;
inline constexpr int IDC_OLD_BAND_GAIN_SPIN = 3568;
inline constexpr int IDC_OLD_BAND_TYPE = 3598;
inline constexpr int IDC_OLD_BAND_SLOPE = 3604;
inline constexpr int IDC_OLD_BAND_BYPASS = 3610;
inline constexpr int IDC_OLD_HPF_FREQ = 1904;
inline constexpr int IDC_OLD_HPF_FREQ_SPIN = 1937;
inline constexpr int IDC_OLD_HPF_SLOPE = 1932;
inline constexpr int IDC_OLD_HPF_KIND = 1933;
inline constexpr int IDC_OLD_LPF_FREQ = 1905;
inline constexpr int IDC_OLD_LPF_FREQ_SPIN = 1938;
inline constexpr int IDC_OLD_LPF_SLOPE = 1934;
inline constexpr int IDC_OLD_LPF_KIND = 1935;
inline constexpr int IDC_OLD_GRAPH = 1943;
inline constexpr int IDC_OLD_TITLE = 1931;
inline constexpr int IDC_OLD_XOVER_GROUP = 1928;
inline constexpr int IDC_OLD_HPF_LABEL = 1929;
inline constexpr int IDC_OLD_LPF_LABEL = 1930;
// ---- Controls of the input EQ page (template 153) ------------------------------------------------------
// Band rows 0-6: the first id of each column; row r adds r.
inline constexpr int IDC_IN_BAND_BYPASS = 4250;
inline constexpr int IDC_IN_BAND_FREQ = 4260;
inline constexpr int IDC_IN_BAND_Q = 4270;
inline constexpr int IDC_IN_BAND_GAIN = 4280;
inline constexpr int IDC_IN_BAND_TYPE = 4290;
inline constexpr int IDC_IN_BAND_SLOPE = 4300;
inline constexpr int IDC_IN_BAND_FREQ_SPIN = 4310;
inline constexpr int IDC_IN_BAND_Q_SPIN = 4320;
inline constexpr int IDC_IN_BAND_GAIN_SPIN = 4340;
inline constexpr int IDC_IN_BAND_BUTTON = 4350;
// Crossovers (MIC only).
inline constexpr int IDC_IN_HPF_FREQ = 2086;
inline constexpr int IDC_IN_LPF_FREQ = 2087;
inline constexpr int IDC_IN_HPF_FREQ_SPIN = 2088;
inline constexpr int IDC_IN_LPF_FREQ_SPIN = 2089;
inline constexpr int IDC_IN_BAND_SCROLL = 2227;
inline constexpr int IDC_IN_ALL_BYPASS = 2166;
inline constexpr int IDC_IN_GRAPH = 2076;

// ---- Controls of the effect page (template 338) --------------------------------------------------------
// Echo and reverb parameters: edit, spin and slider of each.
inline constexpr int IDC_EFF_REVERB_DIRECT = 7158;
inline constexpr int IDC_EFF_REVERB_DIRECT_SPIN = 7159;
inline constexpr int IDC_EFF_REVERB_DIRECT_SLIDER = 7194;
inline constexpr int IDC_EFF_REVERB_PREDELAY = 7153;
inline constexpr int IDC_EFF_REVERB_PREDELAY_SPIN = 7152;
inline constexpr int IDC_EFF_REVERB_PREDELAY_SLIDER = 7191;
inline constexpr int IDC_EFF_REVERB_TIME = 7154;
inline constexpr int IDC_EFF_REVERB_TIME_SPIN = 7155;
inline constexpr int IDC_EFF_REVERB_TIME_SLIDER = 7192;
inline constexpr int IDC_EFF_REVERB_HIDAMP = 7156;
inline constexpr int IDC_EFF_REVERB_HIDAMP_SPIN = 7157;
inline constexpr int IDC_EFF_REVERB_HIDAMP_SLIDER = 7193;
inline constexpr int IDC_EFF_REVERB_VOLUME = 7150;
inline constexpr int IDC_EFF_REVERB_VOLUME_SPIN = 7151;
inline constexpr int IDC_EFF_REVERB_VOLUME_SLIDER = 7190;
inline constexpr int IDC_EFF_ECHO_DELAY_L = 7170;
inline constexpr int IDC_EFF_ECHO_DELAY_L_SPIN = 7171;
inline constexpr int IDC_EFF_ECHO_DELAY_L_SLIDER = 7195;
inline constexpr int IDC_EFF_ECHO_PREDELAY_L = 7172;
inline constexpr int IDC_EFF_ECHO_PREDELAY_L_SPIN = 7173;
inline constexpr int IDC_EFF_ECHO_PREDELAY_L_SLIDER = 7196;
inline constexpr int IDC_EFF_ECHO_REPEAT_L = 7174;
inline constexpr int IDC_EFF_ECHO_REPEAT_L_SPIN = 7175;
inline constexpr int IDC_EFF_ECHO_REPEAT_L_SLIDER = 7197;
inline constexpr int IDC_EFF_ECHO_DIRECT = 7176;
inline constexpr int IDC_EFF_ECHO_DIRECT_SPIN = 7177;
inline constexpr int IDC_EFF_ECHO_DIRECT_SLIDER = 7198;
inline constexpr int IDC_EFF_ECHO_VOLUME = 7178;
inline constexpr int IDC_EFF_ECHO_VOLUME_SPIN = 7179;
inline constexpr int IDC_EFF_ECHO_VOLUME_SLIDER = 7199;
inline constexpr int IDC_EFF_ECHO_DELAY_R = 7180;
inline constexpr int IDC_EFF_ECHO_DELAY_R_SPIN = 7181;
inline constexpr int IDC_EFF_ECHO_DELAY_R_SLIDER = 7200;
inline constexpr int IDC_EFF_ECHO_PREDELAY_R = 7182;
inline constexpr int IDC_EFF_ECHO_PREDELAY_R_SPIN = 7183;
inline constexpr int IDC_EFF_ECHO_PREDELAY_R_SLIDER = 7201;
inline constexpr int IDC_EFF_ECHO_REPEAT_R = 7184;
inline constexpr int IDC_EFF_ECHO_REPEAT_R_SPIN = 7185;
inline constexpr int IDC_EFF_ECHO_REPEAT_R_SLIDER = 7202;
inline constexpr int IDC_EFF_ECHO_HIDAMP = 7187;
inline constexpr int IDC_EFF_ECHO_HIDAMP_SPIN = 7186;
inline constexpr int IDC_EFF_ECHO_HIDAMP_SLIDER = 2388;
// Band rows 0-2: the first id of each column; row i adds i.
inline constexpr int IDC_EFF_BAND_BUTTON = 6020;
inline constexpr int IDC_EFF_BAND_GAIN_SPIN = 6030;
inline constexpr int IDC_EFF_BAND_Q_SPIN = 6040;
inline constexpr int IDC_EFF_BAND_FREQ_SPIN = 6050;
inline constexpr int IDC_EFF_BAND_FREQ = 6060;
inline constexpr int IDC_EFF_BAND_Q = 6070;
inline constexpr int IDC_EFF_BAND_GAIN = 6080;
inline constexpr int IDC_EFF_BAND_TYPE = 6090;
inline constexpr int IDC_EFF_BAND_BYPASS = 6100;
// Crossovers.
inline constexpr int IDC_EFF_HPF_FREQ = 6005;
inline constexpr int IDC_EFF_LPF_FREQ = 6006;
inline constexpr int IDC_EFF_HPF_FREQ_SPIN = 6007;
inline constexpr int IDC_EFF_LPF_FREQ_SPIN = 6008;
inline constexpr int IDC_EFF_ALL_BYPASS = 2166;
inline constexpr int IDC_EFF_GRAPH = 6001;
