{
  "games": {"en": "Play", "fr": "Jouer"},
  "on": "not an object",
  "off": {"en": "Off", "fr": 7}
}
