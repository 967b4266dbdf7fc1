/*
 * Supplies a complete small project as JSON text held in the program, so it can be had without
 * reading a project file. Clips are declared once under a key, and track items and bins refer to
 * them by that key, so renaming a key means changing it in each of those places. Sequences, tracks
 * and linked items are referred to by position counted from 0, so inserting or reordering entries
 * shifts what those numbers mean. The media paths are relative and only named here; the text does
 * not contain the media.
 */
#include "model/ProjectFile.h"

namespace host::model {

// A sequence with two video tracks (clips, a transition, gaps, a title) and four audio tracks (a
// narration and a soundtrack among them; the first two clips' video and audio are linked) with keyframed parameters, and bins for media and titles.
// The host's own modules are not named, so opening it keeps the ones installed.
std::string const& DemoProjectText()
{
    // The json delimiter is needed: the name "Beach.mov (end)" puts a closing parenthesis right
    // before a quote, which would end a raw string without one. Link positions count every item,
    // transitions included: on both first tracks item 0 is beach, item 1 the transition and item 2
    // city, hence the links 0 to 0 and 2 to 2. The transition runs from 1143072000000 to
    // 1397088000000, reaching 127008000000 to either side of the cut at 1270080000000, so it
    // overlaps both clips. Gaps are written out and fill the space exactly, as from 2540160000000
    // to 3048192000000.
    static std::string const text = R"json({
  "format": "vn-project",
  "version": 1,
  "name": "Demo Project",
  "clips": [
    {
      "key": "beach",
      "name": "Beach.mov",
      "media": [
        {
          "path": "media/Beach.mov"
        }
      ],
      "mediaId": 1
    },
    {
      "key": "city",
      "name": "City.mov",
      "media": [
        {
          "path": "media/City.mov"
        }
      ],
      "mediaId": 2
    },
    {
      "key": "title",
      "name": "Title 01",
      "media": [
        {
          "title": "Summer Holiday"
        }
      ]
    },
    {
      "key": "voice",
      "name": "Narration.wav",
      "media": [
        {
          "path": "media/Narration.wav"
        }
      ]
    },
    {
      "key": "music",
      "name": "Music.mp3",
      "duration": 7620480000000,
      "media": [
        {
          "path": "media/Music.mp3"
        }
      ]
    }
  ],
  "sequences": [
    {
      "name": "Sequence 01",
      "guid": "2E359DD4-A310-4253-BA5C-2308FF0BA17C",
      "links": [
        {"videoTrack": 0, "videoItem": 0, "audioTrack": 0, "audioItem": 0},
        {"videoTrack": 0, "videoItem": 2, "audioTrack": 0, "audioItem": 2}
      ],
      "videoTracks": [
        {
          "name": "Video 1",
          "items": [
            {
              "kind": "clip",
              "clip": "beach",
              "start": 0,
              "end": 1270080000000,
              "components": [
                {
                  "name": "Motion",
                  "id": 1,
                  "params": [
                    {
                      "name": "Position",
                      "type": 6,
                      "keyframes": [
                        {
                          "time": 0,
                          "value": [
                            0.5,
                            0.5
                          ],
                          "interpolation": "linear"
                        },
                        {
                          "time": 508032000000,
                          "value": [
                            0.6,
                            0.45
                          ],
                          "interpolation": "linear"
                        }
                      ]
                    },
                    {
                      "name": "Scale",
                      "type": 2,
                      "value": 100.0
                    },
                    {
                      "name": "Anti-flicker Filter",
                      "type": 4,
                      "value": false
                    }
                  ]
                },
                {
                  "name": "Opacity",
                  "id": 2,
                  "params": [
                    {
                      "name": "Opacity",
                      "type": 2,
                      "keyframes": [
                        {
                          "time": 0,
                          "value": 0.0,
                          "interpolation": "linear"
                        },
                        {
                          "time": 254016000000,
                          "value": 100.0,
                          "interpolation": "hold"
                        }
                      ]
                    },
                    {
                      "name": "Blend Mode",
                      "type": 7,
                      "value": 0
                    }
                  ]
                }
              ],
              "smartTrim": true
            },
            {
              "kind": "transition",
              "start": 1143072000000,
              "end": 1397088000000
            },
            {
              "kind": "clip",
              "clip": "city",
              "start": 1270080000000,
              "end": 2540160000000,
              "components": [
                {
                  "name": "Motion",
                  "id": 1,
                  "params": [
                    {
                      "name": "Position",
                      "type": 6,
                      "keyframes": [
                        {
                          "time": 1270080000000,
                          "value": [
                            0.5,
                            0.5
                          ],
                          "interpolation": "linear"
                        },
                        {
                          "time": 2032128000000,
                          "value": [
                            0.6,
                            0.45
                          ],
                          "interpolation": "linear"
                        }
                      ]
                    },
                    {
                      "name": "Scale",
                      "type": 2,
                      "value": 100.0
                    },
                    {
                      "name": "Anti-flicker Filter",
                      "type": 4,
                      "value": false
                    }
                  ]
                },
                {
                  "name": "Opacity",
                  "id": 2,
                  "params": [
                    {
                      "name": "Opacity",
                      "type": 2,
                      "keyframes": [
                        {
                          "time": 0,
                          "value": 0.0,
                          "interpolation": "linear"
                        },
                        {
                          "time": 1524096000000,
                          "value": 100.0,
                          "interpolation": "hold"
                        }
                      ]
                    },
                    {
                      "name": "Blend Mode",
                      "type": 7,
                      "value": 0
                    }
                  ]
                }
              ]
            },
            {
              "kind": "gap",
              "start": 2540160000000,
              "end": 3048192000000
            },
            {
              "kind": "clip",
              "clip": "beach",
              "name": "Beach.mov (end)",
              "start": 3048192000000,
              "end": 3810240000000,
              "components": [
                {
                  "name": "Motion",
                  "id": 1,
                  "params": [
                    {
                      "name": "Position",
                      "type": 6,
                      "keyframes": [
                        {
                          "time": 3048192000000,
                          "value": [
                            0.5,
                            0.5
                          ],
                          "interpolation": "linear"
                        },
                        {
                          "time": 3556224000000,
                          "value": [
                            0.6,
                            0.45
                          ],
                          "interpolation": "linear"
                        }
                      ]
                    },
                    {
                      "name": "Scale",
                      "type": 2,
                      "value": 100.0
                    },
                    {
                      "name": "Anti-flicker Filter",
                      "type": 4,
                      "value": false
                    }
                  ]
                },
                {
                  "name": "Opacity",
                  "id": 2,
                  "params": [
                    {
                      "name": "Opacity",
                      "type": 2,
                      "keyframes": [
                        {
                          "time": 0,
                          "value": 0.0,
                          "interpolation": "linear"
                        },
                        {
                          "time": 3302208000000,
                          "value": 100.0,
                          "interpolation": "hold"
                        }
                      ]
                    },
                    {
                      "name": "Blend Mode",
                      "type": 7,
                      "value": 0
                    }
                  ]
                }
              ]
            }
          ]
        },
        {
          "name": "Video 2",
          "items": [
            {
              "kind": "gap",
              "start": 0,
              "end": 254016000000
            },
            {
              "kind": "clip",
              "clip": "title",
              "start": 254016000000,
              "end": 1016064000000,
              "components": [
                {
                  "name": "Motion",
                  "id": 1,
                  "params": [
                    {
                      "name": "Position",
                      "type": 6,
                      "keyframes": [
                        {
                          "time": 254016000000,
                          "value": [
                            0.5,
                            0.5
                          ],
                          "interpolation": "linear"
                        },
                        {
                          "time": 762048000000,
                          "value": [
                            0.6,
                            0.45
                          ],
                          "interpolation": "linear"
                        }
                      ]
                    },
                    {
                      "name": "Scale",
                      "type": 2,
                      "value": 100.0
                    },
                    {
                      "name": "Anti-flicker Filter",
                      "type": 4,
                      "value": false
                    }
                  ]
                },
                {
                  "name": "Opacity",
                  "id": 2,
                  "params": [
                    {
                      "name": "Opacity",
                      "type": 2,
                      "keyframes": [
                        {
                          "time": 0,
                          "value": 0.0,
                          "interpolation": "linear"
                        },
                        {
                          "time": 508032000000,
                          "value": 100.0,
                          "interpolation": "hold"
                        }
                      ]
                    },
                    {
                      "name": "Blend Mode",
                      "type": 7,
                      "value": 0
                    }
                  ]
                }
              ]
            }
          ]
        }
      ],
      "audioTracks": [
        {
          "name": "Audio 1",
          "channels": "stereo",
          "autoDuck": 1,
          "components": [
            {
              "name": "Volume",
              "id": 10,
              "params": [
                {
                  "name": "Level",
                  "type": 2,
                  "value": 0.0
                }
              ]
            },
            {
              "name": "Balance",
              "id": 11,
              "params": [
                {
                  "name": "Balance",
                  "type": 2,
                  "value": 0.0
                }
              ]
            }
          ],
          "items": [
            {
              "kind": "clip",
              "clip": "beach",
              "start": 0,
              "end": 1270080000000,
              "components": [
                {
                  "name": "Volume",
                  "id": 3,
                  "params": [
                    {
                      "name": "Clip Volume",
                      "type": 2,
                      "keyframes": [
                        {
                          "time": 0,
                          "value": 0.0,
                          "interpolation": "linear"
                        },
                        {
                          "time": 127008000000,
                          "value": -6.0,
                          "interpolation": "linear"
                        }
                      ]
                    }
                  ]
                }
              ]
            },
            {
              "kind": "transition",
              "start": 1143072000000,
              "end": 1397088000000
            },
            {
              "kind": "clip",
              "clip": "city",
              "start": 1270080000000,
              "end": 2540160000000,
              "components": [
                {
                  "name": "Volume",
                  "id": 3,
                  "params": [
                    {
                      "name": "Clip Volume",
                      "type": 2,
                      "keyframes": [
                        {
                          "time": 0,
                          "value": 0.0,
                          "interpolation": "linear"
                        },
                        {
                          "time": 127008000000,
                          "value": -6.0,
                          "interpolation": "linear"
                        }
                      ]
                    }
                  ]
                }
              ]
            }
          ]
        },
        {
          "name": "Audio 2",
          "channels": "stereo",
          "components": [
            {
              "name": "Volume",
              "id": 10,
              "params": [
                {
                  "name": "Level",
                  "type": 2,
                  "value": 0.0
                }
              ]
            },
            {
              "name": "Balance",
              "id": 11,
              "params": [
                {
                  "name": "Balance",
                  "type": 2,
                  "value": 0.0
                }
              ]
            }
          ],
          "items": []
        },
        {
          "name": "Narration",
          "role": "narration",
          "channels": "mono",
          "autoDuck": 1,
          "components": [
            {
              "name": "Volume",
              "id": 10,
              "params": [
                {
                  "name": "Level",
                  "type": 2,
                  "value": 0.0
                }
              ]
            },
            {
              "name": "Balance",
              "id": 11,
              "params": [
                {
                  "name": "Balance",
                  "type": 2,
                  "value": 0.0
                }
              ]
            }
          ],
          "items": [
            {
              "kind": "gap",
              "start": 0,
              "end": 508032000000
            },
            {
              "kind": "clip",
              "clip": "voice",
              "start": 508032000000,
              "end": 2032128000000,
              "components": [
                {
                  "name": "Volume",
                  "id": 3,
                  "params": [
                    {
                      "name": "Clip Volume",
                      "type": 2,
                      "keyframes": [
                        {
                          "time": 0,
                          "value": 0.0,
                          "interpolation": "linear"
                        },
                        {
                          "time": 127008000000,
                          "value": -6.0,
                          "interpolation": "linear"
                        }
                      ]
                    }
                  ]
                }
              ]
            }
          ]
        },
        {
          "name": "Soundtrack",
          "role": "soundtrack",
          "channels": "stereo",
          "autoDuck": 2,
          "components": [
            {
              "name": "Volume",
              "id": 10,
              "params": [
                {
                  "name": "Level",
                  "type": 2,
                  "value": 0.0
                }
              ]
            },
            {
              "name": "Balance",
              "id": 11,
              "params": [
                {
                  "name": "Balance",
                  "type": 2,
                  "value": 0.0
                }
              ]
            }
          ],
          "items": [
            {
              "kind": "clip",
              "clip": "music",
              "start": 0,
              "end": 3810240000000,
              "components": [
                {
                  "name": "Volume",
                  "id": 3,
                  "params": [
                    {
                      "name": "Clip Volume",
                      "type": 2,
                      "keyframes": [
                        {
                          "time": 0,
                          "value": 0.0,
                          "interpolation": "linear"
                        },
                        {
                          "time": 127008000000,
                          "value": -6.0,
                          "interpolation": "linear"
                        }
                      ]
                    }
                  ]
                }
              ]
            }
          ]
        }
      ]
    }
  ],
  "activeSequence": 0,
  "bins": [
    {
      "sequence": 0
    },
    {
      "bin": "Media",
      "items": [
        {
          "clip": "beach"
        },
        {
          "clip": "city"
        },
        {
          "clip": "voice"
        },
        {
          "clip": "music"
        }
      ]
    },
    {
      "bin": "Titles",
      "items": [
        {
          "clip": "title"
        }
      ]
    }
  ]
}
)json";
    // Each call returns the same string, built on the first call and alive until the program ends,
    // so the reference may be kept. It is const; a caller that wants a variant has to change a
    // copy. The text starts directly with the opening brace and ends with a line break after the
    // last one. When times are edited, neighbouring entries have to move together: the music item
    // ends at 3810240000000, level with the last clip of the first video track and halfway through
    // the music's stated duration of 7620480000000.
    return text;
}

}  // namespace host::model
