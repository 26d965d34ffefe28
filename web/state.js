// The page's state, in one place. The two files are kept as bytes; they are
// the source of everything the page shows, and an edit changes only the
// bytes of what it edits. Each view keeps only what it shows (the sheet its
// view box, the form its inputs); what the page as a whole knows is here.

export const state = {
  lang: 'ja',
  scale: '1:50',              // the sheet's scale, kept with the design: 1:50, 1:100 or fit
  design: new Uint8Array(0),  // tempoT.dat
  layers: new Uint8Array(0),  // GasouT.dat, cp932
  designEol: '\r\n',          // line end the text views write
  layersEol: '\r\n',
  reading: null,              // the design as the program read it
  layerReading: null,         // the layer file as the program read it
  messages: {},               // the checker's texts in the page's language
  editing: null,              // {kind, key, offset, length}: the span the focused input owns
  version: 0,                 // counts changes of the two files
  inputAt: new Map(),         // version -> time of the keystroke that made it
  result: null,               // the last run shown
  shown: 0,                   // runs shown, for anyone waiting on the page
  paintAwaited: undefined,    // the keystroke whose sheet the painter is painting
  // The bytes each text view shows: the whole file, or the window of a long
  // one (long_file.js) as the view was last given it, which its own edits
  // replace, however the window of the file edited would fall.
  shownBytes: { design: 0, layers: 0 },
  // Set while the page itself puts files in (undo, a design opened): such a
  // change is no new step of the history, and an opened design is no new save.
  replacing: { history: false, save: false },
  example: null,              // the bundled example's bytes: {design, layers}
};

// The two files as they are now.
export const files = () => ({ design: state.design, layers: state.layers });

// What the page tells the views that are not its own (the 3D view):
//   'language'  the page is in another language (state.lang)
//   'shown'     a run of the files as they are now is shown
export const events = new EventTarget();
