{
  "paint_letter_x": {"en": "Paint the letter XXXX.", "fr": "Colorie la lettre XXXX.", "ge": "Male den Buchstaben XXXX aus."},
  "games": {"en": "Play", "fr": "Jouer"},
  "only_french": {"fr": "Seulement"}
}
