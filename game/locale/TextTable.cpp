// The text table: every interface, reminder and share text in the twelve languages, in the order
// en fr de es pt ru pl it he ar ja id. Hebrew and Arabic are stored in logical order; localising
// turns them into what the widget shows. Interface texts are in capitals wherever the script has
// them; reminder and share texts keep sentence or title case.
#include "game/locale/Languagecontroller.h"

namespace zintora {

using T = Languagecontroller::Translation;

const T Languagecontroller::language_code = {
    "en", "fr", "de", "es", "pt", "ru", "pl", "it", "he", "ar", "ja", "id",
};

// ---- General and loading

const T Languagecontroller::game_name = {
    /* en */ "ZINTORA",
    /* fr */ "ZINTORA",
    /* de */ "ZINTORA",
    /* es */ "ZINTORA",
    /* pt */ "ZINTORA",
    /* ru */ "ZINTORA",
    /* pl */ "ZINTORA",
    /* it */ "ZINTORA",
    /* he */ "ZINTORA",
    /* ar */ "ZINTORA",
    /* ja */ "ZINTORA",
    /* id */ "ZINTORA",
};

const T Languagecontroller::loading_splash_screen = {
    /* en */ "LOADING...",
    /* fr */ "CHARGEMENT...",
    /* de */ "LADEN...",
    /* es */ "CARGANDO...",
    /* pt */ "CARREGANDO...",
    /* ru */ "ЗАГРУЗКА...",
    /* pl */ "ŁADOWANIE...",
    /* it */ "CARICAMENTO...",
    /* he */ "טוען...",
    /* ar */ "جار التحميل...",
    /* ja */ "読み込み中...",
    /* id */ "MEMUAT...",
};

// ---- Settings and statistics

const T Languagecontroller::settings_title = {
    /* en */ "SETTINGS",
    /* fr */ "PARAMÈTRES",
    /* de */ "EINSTELLUNGEN",
    /* es */ "AJUSTES",
    /* pt */ "CONFIGURAÇÕES",
    /* ru */ "НАСТРОЙКИ",
    /* pl */ "USTAWIENIA",
    /* it */ "IMPOSTAZIONI",
    /* he */ "הגדרות",
    /* ar */ "الإعدادات",
    /* ja */ "設定",
    /* id */ "PENGATURAN",
};

const T Languagecontroller::settings_sound_button = {
    /* en */ "SOUND",
    /* fr */ "SON",
    /* de */ "TON",
    /* es */ "SONIDO",
    /* pt */ "SOM",
    /* ru */ "ЗВУК",
    /* pl */ "DŹWIĘK",
    /* it */ "SUONO",
    /* he */ "צליל",
    /* ar */ "الصوت",
    /* ja */ "サウンド",
    /* id */ "SUARA",
};

const T Languagecontroller::settings_reset_game = {
    /* en */ "RESET GAME",
    /* fr */ "RÉINITIALISER LE JEU",
    /* de */ "SPIEL ZURÜCKSETZEN",
    /* es */ "REINICIAR JUEGO",
    /* pt */ "REINICIAR JOGO",
    /* ru */ "СБРОСИТЬ ИГРУ",
    /* pl */ "RESETUJ GRĘ",
    /* it */ "RIPRISTINA GIOCO",
    /* he */ "איפוס המשחק",
    /* ar */ "إعادة ضبط اللعبة",
    /* ja */ "ゲームをリセット",
    /* id */ "ATUR ULANG GAME",
};

const T Languagecontroller::settings_statistics = {
    /* en */ "STATISTICS",
    /* fr */ "STATISTIQUES",
    /* de */ "STATISTIKEN",
    /* es */ "ESTADÍSTICAS",
    /* pt */ "ESTATÍSTICAS",
    /* ru */ "СТАТИСТИКА",
    /* pl */ "STATYSTYKI",
    /* it */ "STATISTICHE",
    /* he */ "סטטיסטיקה",
    /* ar */ "الإحصائيات",
    /* ja */ "統計",
    /* id */ "STATISTIK",
};

const T Languagecontroller::settings_privacy_policy = {
    /* en */ "PRIVACY POLICY",
    /* fr */ "POLITIQUE DE CONFIDENTIALITÉ",
    /* de */ "DATENSCHUTZERKLÄRUNG",
    /* es */ "POLÍTICA DE PRIVACIDAD",
    /* pt */ "POLÍTICA DE PRIVACIDADE",
    /* ru */ "ПОЛИТИКА КОНФИДЕНЦИАЛЬНОСТИ",
    /* pl */ "POLITYKA PRYWATNOŚCI",
    /* it */ "INFORMATIVA SULLA PRIVACY",
    /* he */ "מדיניות פרטיות",
    /* ar */ "سياسة الخصوصية",
    /* ja */ "プライバシーポリシー",
    /* id */ "KEBIJAKAN PRIVASI",
};

const T Languagecontroller::settings_terms_of_use = {
    /* en */ "TERMS OF USE",
    /* fr */ "CONDITIONS D'UTILISATION",
    /* de */ "NUTZUNGSBEDINGUNGEN",
    /* es */ "TÉRMINOS DE USO",
    /* pt */ "TERMOS DE USO",
    /* ru */ "УСЛОВИЯ ИСПОЛЬЗОВАНИЯ",
    /* pl */ "WARUNKI KORZYSTANIA",
    /* it */ "TERMINI DI UTILIZZO",
    /* he */ "תנאי שימוש",
    /* ar */ "شروط الاستخدام",
    /* ja */ "利用規約",
    /* id */ "KETENTUAN PENGGUNAAN",
};

const T Languagecontroller::settings_reset_game_description = {
    /* en */ "ARE YOU SURE YOU WANT TO RESET THE GAME?",
    /* fr */ "VOULEZ-VOUS VRAIMENT RÉINITIALISER LE JEU?",
    /* de */ "MÖCHTEN SIE DAS SPIEL WIRKLICH ZURÜCKSETZEN?",
    /* es */ "¿SEGURO QUE QUIERES REINICIAR EL JUEGO?",
    /* pt */ "TEM CERTEZA DE QUE DESEJA REINICIAR O JOGO?",
    /* ru */ "ВЫ УВЕРЕНЫ, ЧТО ХОТИТЕ СБРОСИТЬ ИГРУ?",
    /* pl */ "CZY NA PEWNO CHCESZ ZRESETOWAĆ GRĘ?",
    /* it */ "SEI SICURO DI VOLER RIPRISTINARE IL GIOCO?",
    /* he */ "האם אתם בטוחים שברצונכם לאפס את המשחק?",
    /* ar */ "هل أنت متأكد أنك تريد إعادة ضبط اللعبة؟",
    /* ja */ "本当にゲームをリセットしますか？",
    /* id */ "APAKAH KAMU YAKIN INGIN MENGATUR ULANG GAME?",
};

const T Languagecontroller::settings_reset_game_reset_button = {
    /* en */ "RESET",
    /* fr */ "RÉINITIALISER",
    /* de */ "ZURÜCKSETZEN",
    /* es */ "REINICIAR",
    /* pt */ "REINICIAR",
    /* ru */ "СБРОСИТЬ",
    /* pl */ "RESETUJ",
    /* it */ "RIPRISTINA",
    /* he */ "איפוס",
    /* ar */ "إعادة ضبط",
    /* ja */ "リセット",
    /* id */ "ATUR ULANG",
};

const T Languagecontroller::settings_reset_game_no_button = {
    /* en */ "NO THANKS",
    /* fr */ "NON MERCI",
    /* de */ "NEIN DANKE",
    /* es */ "NO, GRACIAS",
    /* pt */ "NÃO, OBRIGADO",
    /* ru */ "НЕТ, СПАСИБО",
    /* pl */ "NIE, DZIĘKUJĘ",
    /* it */ "NO GRAZIE",
    /* he */ "לא תודה",
    /* ar */ "لا شكرًا",
    /* ja */ "いいえ、結構です",
    /* id */ "TIDAK, TERIMA KASIH",
};

const T Languagecontroller::settings_statistics_total_questions = {
    /* en */ "TOTAL QUESTIONS",
    /* fr */ "TOTAL DES QUESTIONS",
    /* de */ "FRAGEN INSGESAMT",
    /* es */ "PREGUNTAS TOTALES",
    /* pt */ "TOTAL DE PERGUNTAS",
    /* ru */ "ВСЕГО ВОПРОСОВ",
    /* pl */ "WSZYSTKIE PYTANIA",
    /* it */ "DOMANDE TOTALI",
    /* he */ "סך כל השאלות",
    /* ar */ "إجمالي الأسئلة",
    /* ja */ "問題の総数",
    /* id */ "TOTAL PERTANYAAN",
};

const T Languagecontroller::settings_statistics_solved = {
    /* en */ "SOLVED",
    /* fr */ "RÉSOLUES",
    /* de */ "GELÖST",
    /* es */ "RESUELTAS",
    /* pt */ "RESOLVIDAS",
    /* ru */ "РЕШЕНО",
    /* pl */ "ROZWIĄZANE",
    /* it */ "RISOLTE",
    /* he */ "נפתרו",
    /* ar */ "المحلولة",
    /* ja */ "正解済み",
    /* id */ "TERJAWAB",
};

const T Languagecontroller::settings_statistics_unsolved = {
    /* en */ "UNSOLVED",
    /* fr */ "NON RÉSOLUES",
    /* de */ "UNGELÖST",
    /* es */ "SIN RESOLVER",
    /* pt */ "NÃO RESOLVIDAS",
    /* ru */ "НЕ РЕШЕНО",
    /* pl */ "NIEROZWIĄZANE",
    /* it */ "NON RISOLTE",
    /* he */ "לא נפתרו",
    /* ar */ "غير المحلولة",
    /* ja */ "未正解",
    /* id */ "BELUM TERJAWAB",
};

const T Languagecontroller::settings_statistics_game_progress = {
    /* en */ "GAME PROGRESS",
    /* fr */ "PROGRESSION DU JEU",
    /* de */ "SPIELFORTSCHRITT",
    /* es */ "PROGRESO DEL JUEGO",
    /* pt */ "PROGRESSO DO JOGO",
    /* ru */ "ПРОГРЕСС ИГРЫ",
    /* pl */ "POSTĘP GRY",
    /* it */ "PROGRESSI DEL GIOCO",
    /* he */ "התקדמות במשחק",
    /* ar */ "تقدم اللعبة",
    /* ja */ "ゲームの進行状況",
    /* id */ "KEMAJUAN GAME",
};

const T Languagecontroller::settings_statistics_hints_used = {
    /* en */ "TOTAL HINTS USED",
    /* fr */ "INDICES UTILISÉS",
    /* de */ "BENUTZTE HINWEISE",
    /* es */ "PISTAS USADAS",
    /* pt */ "DICAS USADAS",
    /* ru */ "ИСПОЛЬЗОВАНО ПОДСКАЗОК",
    /* pl */ "UŻYTE PODPOWIEDZI",
    /* it */ "SUGGERIMENTI USATI",
    /* he */ "רמזים שנוצלו",
    /* ar */ "إجمالي التلميحات المستخدمة",
    /* ja */ "使用したヒントの合計",
    /* id */ "TOTAL PETUNJUK DIGUNAKAN",
};

const T Languagecontroller::settings_statistics_fails = {
    /* en */ "FAILED ATTEMPTS",
    /* fr */ "TENTATIVES ÉCHOUÉES",
    /* de */ "FEHLVERSUCHE",
    /* es */ "INTENTOS FALLIDOS",
    /* pt */ "TENTATIVAS FALHAS",
    /* ru */ "НЕУДАЧНЫЕ ПОПЫТКИ",
    /* pl */ "NIEUDANE PRÓBY",
    /* it */ "TENTATIVI FALLITI",
    /* he */ "ניסיונות כושלים",
    /* ar */ "المحاولات الفاشلة",
    /* ja */ "失敗した回数",
    /* id */ "PERCOBAAN GAGAL",
};

const T Languagecontroller::settings_statistics_levels_completed = {
    /* en */ "LEVELS COMPLETED",
    /* fr */ "NIVEAUX TERMINÉS",
    /* de */ "ABGESCHLOSSENE LEVELS",
    /* es */ "NIVELES COMPLETADOS",
    /* pt */ "NÍVEIS CONCLUÍDOS",
    /* ru */ "ПРОЙДЕНО УРОВНЕЙ",
    /* pl */ "UKOŃCZONE POZIOMY",
    /* it */ "LIVELLI COMPLETATI",
    /* he */ "שלבים שהושלמו",
    /* ar */ "المستويات المكتملة",
    /* ja */ "クリアしたレベル",
    /* id */ "LEVEL SELESAI",
};

const T Languagecontroller::settings_statistics_back_button = {
    /* en */ "BACK",
    /* fr */ "RETOUR",
    /* de */ "ZURÜCK",
    /* es */ "ATRÁS",
    /* pt */ "VOLTAR",
    /* ru */ "НАЗАД",
    /* pl */ "WSTECZ",
    /* it */ "INDIETRO",
    /* he */ "חזרה",
    /* ar */ "رجوع",
    /* ja */ "戻る",
    /* id */ "KEMBALI",
};

// ---- Lucky wheel, levels and hearts

const T Languagecontroller::luckyspin_spin_title = {
    /* en */ "SPIN",
    /* fr */ "TOURNER",
    /* de */ "DREHEN",
    /* es */ "GIRAR",
    /* pt */ "GIRAR",
    /* ru */ "КРУТИТЬ",
    /* pl */ "ZAKRĘĆ",
    /* it */ "GIRA",
    /* he */ "סובבו",
    /* ar */ "أدر",
    /* ja */ "回す",
    /* id */ "PUTAR",
};

const T Languagecontroller::luckyspin_refill_hearts = {
    /* en */ "REFILL ",
    /* fr */ "RECHARGER ",
    /* de */ "AUFFÜLLEN ",
    /* es */ "RECARGAR ",
    /* pt */ "RECARREGAR ",
    /* ru */ "ПОПОЛНИТЬ ",
    /* pl */ "UZUPEŁNIJ ",
    /* it */ "RICARICA ",
    /* he */ "מילוי ",
    /* ar */ "إعادة ملء ",
    /* ja */ "回復 ",
    /* id */ "ISI ULANG ",
};

const T Languagecontroller::luckyspin_free_spin_in = {
    /* en */ "FREE SPIN IN:",
    /* fr */ "TOUR GRATUIT DANS:",
    /* de */ "GRATIS-DREHUNG IN:",
    /* es */ "GIRO GRATIS EN:",
    /* pt */ "GIRO GRÁTIS EM:",
    /* ru */ "БЕСПЛАТНОЕ ВРАЩЕНИЕ ЧЕРЕЗ:",
    /* pl */ "DARMOWY OBRÓT ZA:",
    /* it */ "GIRO GRATIS TRA:",
    /* he */ "סיבוב חינם בעוד:",
    /* ar */ "دورة مجانية بعد:",
    /* ja */ "無料スピンまで:",
    /* id */ "PUTARAN GRATIS DALAM:",
};

const T Languagecontroller::level_title = {
    /* en */ "LEVEL",
    /* fr */ "NIVEAU",
    /* de */ "LEVEL",
    /* es */ "NIVEL",
    /* pt */ "NÍVEL",
    /* ru */ "УРОВЕНЬ",
    /* pl */ "POZIOM",
    /* it */ "LIVELLO",
    /* he */ "שלב",
    /* ar */ "المستوى",
    /* ja */ "レベル",
    /* id */ "LEVEL",
};

const T Languagecontroller::level_progress_done = {
    /* en */ "DONE ",
    /* fr */ "TERMINÉ ",
    /* de */ "ERLEDIGT ",
    /* es */ "HECHO ",
    /* pt */ "FEITO ",
    /* ru */ "ГОТОВО ",
    /* pl */ "UKOŃCZONO ",
    /* it */ "FATTO ",
    /* he */ "הושלמו ",
    /* ar */ "تم ",
    /* ja */ "完了 ",
    /* id */ "SELESAI ",
};

const T Languagecontroller::hearts_next_life = {
    /* en */ "NEXT LIFE:",
    /* fr */ "PROCHAINE VIE:",
    /* de */ "NÄCHSTES LEBEN:",
    /* es */ "PRÓXIMA VIDA:",
    /* pt */ "PRÓXIMA VIDA:",
    /* ru */ "СЛЕДУЮЩАЯ ЖИЗНЬ:",
    /* pl */ "NASTĘPNE ŻYCIE:",
    /* it */ "PROSSIMA VITA:",
    /* he */ "הלב הבא:",
    /* ar */ "الحياة التالية:",
    /* ja */ "次のライフ:",
    /* id */ "NYAWA BERIKUTNYA:",
};

const T Languagecontroller::hearts_full = {
    /* en */ "FULL",
    /* fr */ "PLEIN",
    /* de */ "VOLL",
    /* es */ "LLENO",
    /* pt */ "CHEIO",
    /* ru */ "ПОЛНО",
    /* pl */ "PEŁNE",
    /* it */ "PIENO",
    /* he */ "מלא",
    /* ar */ "ممتلئ",
    /* ja */ "満タン",
    /* id */ "PENUH",
};

// ---- Invite friends

const T Languagecontroller::invite_friends_title = {
    /* en */ "INVITE FRIENDS",
    /* fr */ "INVITER DES AMIS",
    /* de */ "FREUNDE EINLADEN",
    /* es */ "INVITAR AMIGOS",
    /* pt */ "CONVIDAR AMIGOS",
    /* ru */ "ПРИГЛАСИТЬ ДРУЗЕЙ",
    /* pl */ "ZAPROŚ ZNAJOMYCH",
    /* it */ "INVITA AMICI",
    /* he */ "הזמינו חברים",
    /* ar */ "ادعُ أصدقاءك",
    /* ja */ "友達を招待",
    /* id */ "UNDANG TEMAN",
};

const T Languagecontroller::invite_friends_first_stage = {
    /* en */ "INVITE FRIENDS!",
    /* fr */ "INVITEZ DES AMIS!",
    /* de */ "LADEN SIE FREUNDE EIN!",
    /* es */ "¡INVITA A TUS AMIGOS!",
    /* pt */ "CONVIDE AMIGOS!",
    /* ru */ "ПРИГЛАШАЙТЕ ДРУЗЕЙ!",
    /* pl */ "ZAPROŚ ZNAJOMYCH!",
    /* it */ "INVITA I TUOI AMICI!",
    /* he */ "הזמינו חברים!",
    /* ar */ "ادعُ أصدقاءك!",
    /* ja */ "友達を招待しよう！",
    /* id */ "UNDANG TEMAN!",
};

const T Languagecontroller::invite_friends_second_stage = {
    /* en */ "FRIEND JOINED",
    /* fr */ "UN AMI A REJOINT",
    /* de */ "FREUND BEIGETRETEN",
    /* es */ "UN AMIGO SE UNIÓ",
    /* pt */ "UM AMIGO ENTROU",
    /* ru */ "ДРУГ ПРИСОЕДИНИЛСЯ",
    /* pl */ "ZNAJOMY DOŁĄCZYŁ",
    /* it */ "UN AMICO SI È UNITO",
    /* he */ "חבר הצטרף",
    /* ar */ "انضم صديق",
    /* ja */ "友達が参加",
    /* id */ "TEMAN BERGABUNG",
};

const T Languagecontroller::invite_friends_third_stage = {
    /* en */ "FILL THE BAR, WIN REWARDS!",
    /* fr */ "REMPLISSEZ LA BARRE, GAGNEZ DES RÉCOMPENSES!",
    /* de */ "FÜLLEN SIE DEN BALKEN, GEWINNEN SIE PREISE!",
    /* es */ "¡LLENA LA BARRA Y GANA PREMIOS!",
    /* pt */ "ENCHA A BARRA, GANHE RECOMPENSAS!",
    /* ru */ "ЗАПОЛНИТЕ ШКАЛУ И ПОЛУЧИТЕ НАГРАДЫ!",
    /* pl */ "WYPEŁNIJ PASEK, ZDOBĄDŹ NAGRODY!",
    /* it */ "RIEMPI LA BARRA, VINCI PREMI!",
    /* he */ "מלאו את הפס וזכו בפרסים!",
    /* ar */ "املأ الشريط واربح المكافآت!",
    /* ja */ "バーを満たして報酬をゲット！",
    /* id */ "PENUHI BAR, MENANGKAN HADIAH!",
};

const T Languagecontroller::invite_friends_friends_joined = {
    /* en */ "FRIENDS JOINED:",
    /* fr */ "AMIS INSCRITS:",
    /* de */ "BEIGETRETENE FREUNDE:",
    /* es */ "AMIGOS UNIDOS:",
    /* pt */ "AMIGOS QUE ENTRARAM:",
    /* ru */ "ПРИСОЕДИНИЛОСЬ ДРУЗЕЙ:",
    /* pl */ "DOŁĄCZYŁO ZNAJOMYCH:",
    /* it */ "AMICI ISCRITTI:",
    /* he */ "חברים שהצטרפו:",
    /* ar */ "الأصدقاء المنضمون:",
    /* ja */ "参加した友達:",
    /* id */ "TEMAN YANG BERGABUNG:",
};

const T Languagecontroller::invite_friends_extra = {
    /* en */ "EXTRA FOR EVERY NEW PLAYER",
    /* fr */ "BONUS POUR CHAQUE NOUVEAU JOUEUR",
    /* de */ "EXTRA FÜR JEDEN NEUEN SPIELER",
    /* es */ "EXTRA POR CADA NUEVO JUGADOR",
    /* pt */ "EXTRA PARA CADA NOVO JOGADOR",
    /* ru */ "БОНУС ЗА КАЖДОГО НОВОГО ИГРОКА",
    /* pl */ "BONUS ZA KAŻDEGO NOWEGO GRACZA",
    /* it */ "EXTRA PER OGNI NUOVO GIOCATORE",
    /* he */ "בונוס על כל שחקן חדש",
    /* ar */ "مكافأة إضافية لكل لاعب جديد",
    /* ja */ "新しいプレイヤーごとにボーナス",
    /* id */ "BONUS UNTUK SETIAP PEMAIN BARU",
};

const T Languagecontroller::invite_friends_invite_button = {
    /* en */ "INVITE",
    /* fr */ "INVITER",
    /* de */ "EINLADEN",
    /* es */ "INVITAR",
    /* pt */ "CONVIDAR",
    /* ru */ "ПРИГЛАСИТЬ",
    /* pl */ "ZAPROŚ",
    /* it */ "INVITA",
    /* he */ "הזמינו",
    /* ar */ "دعوة",
    /* ja */ "招待する",
    /* id */ "UNDANG",
};

const T Languagecontroller::invite_friends_dynamiclink_invitation = {
    /* en */ "COME PLAY 'ZINTORA' WITH ME :) -->",
    /* fr */ "VIENS JOUER À « ZINTORA » AVEC MOI :) -->",
    /* de */ "KOMM UND SPIEL „ZINTORA“ MIT MIR :) -->",
    /* es */ "VEN A JUGAR «ZINTORA» CONMIGO :) -->",
    /* pt */ "VENHA JOGAR “ZINTORA” COMIGO :) -->",
    /* ru */ "ДАВАЙ ИГРАТЬ В «ZINTORA» ВМЕСТЕ :) -->",
    /* pl */ "ZAGRAJ ZE MNĄ W „ZINTORA” :) -->",
    /* it */ "VIENI A GIOCARE A «ZINTORA» CON ME :) -->",
    /* he */ "בואו לשחק איתי ב-\"ZINTORA\" :) -->",
    /* ar */ "تعال والعب «ZINTORA» معي :) -->",
    /* ja */ "一緒に「ZINTORA」で遊ぼう :) -->",
    /* id */ "AYO MAIN “ZINTORA” BERSAMAKU :) -->",
};

// ---- No internet, level pop-ups, rating

const T Languagecontroller::no_internet_title = {
    /* en */ "NO INTERNET",
    /* fr */ "PAS D'INTERNET",
    /* de */ "KEIN INTERNET",
    /* es */ "SIN INTERNET",
    /* pt */ "SEM INTERNET",
    /* ru */ "НЕТ ИНТЕРНЕТА",
    /* pl */ "BRAK INTERNETU",
    /* it */ "NESSUNA CONNESSIONE",
    /* he */ "אין אינטרנט",
    /* ar */ "لا يوجد إنترنت",
    /* ja */ "インターネット未接続",
    /* id */ "TIDAK ADA INTERNET",
};

const T Languagecontroller::no_internet_description = {
    /* en */ "PLEASE CHECK YOUR INTERNET CONNECTION",
    /* fr */ "VEUILLEZ VÉRIFIER VOTRE CONNEXION INTERNET",
    /* de */ "BITTE ÜBERPRÜFEN SIE IHRE INTERNETVERBINDUNG",
    /* es */ "POR FAVOR, REVISA TU CONEXIÓN A INTERNET",
    /* pt */ "VERIFIQUE SUA CONEXÃO COM A INTERNET",
    /* ru */ "ПОЖАЛУЙСТА, ПРОВЕРЬТЕ ПОДКЛЮЧЕНИЕ К ИНТЕРНЕТУ",
    /* pl */ "SPRAWDŹ POŁĄCZENIE Z INTERNETEM",
    /* it */ "CONTROLLA LA TUA CONNESSIONE INTERNET",
    /* he */ "אנא בדקו את החיבור לאינטרנט",
    /* ar */ "يرجى التحقق من اتصالك بالإنترنت",
    /* ja */ "インターネット接続を確認してください",
    /* id */ "SILAKAN PERIKSA KONEKSI INTERNETMU",
};

const T Languagecontroller::no_internet_try_again = {
    /* en */ "TRY AGAIN",
    /* fr */ "RÉESSAYER",
    /* de */ "ERNEUT VERSUCHEN",
    /* es */ "REINTENTAR",
    /* pt */ "TENTAR NOVAMENTE",
    /* ru */ "ПОВТОРИТЬ",
    /* pl */ "SPRÓBUJ PONOWNIE",
    /* it */ "RIPROVA",
    /* he */ "נסו שוב",
    /* ar */ "حاول مجددًا",
    /* ja */ "再試行",
    /* id */ "COBA LAGI",
};

const T Languagecontroller::unlock_level_title = {
    /* en */ "UNLOCK LEVEL",
    /* fr */ "DÉBLOQUER LE NIVEAU",
    /* de */ "LEVEL FREISCHALTEN",
    /* es */ "DESBLOQUEAR NIVEL",
    /* pt */ "DESBLOQUEAR NÍVEL",
    /* ru */ "ОТКРЫТЬ УРОВЕНЬ",
    /* pl */ "ODBLOKUJ POZIOM",
    /* it */ "SBLOCCA LIVELLO",
    /* he */ "פתיחת שלב",
    /* ar */ "فتح المستوى",
    /* ja */ "レベルを解除",
    /* id */ "BUKA LEVEL",
};

const T Languagecontroller::unlock_level_description1 = {
    /* en */ "COLLECT ",
    /* fr */ "COLLECTEZ ",
    /* de */ "SAMMELN SIE ",
    /* es */ "CONSIGUE ",
    /* pt */ "JUNTE ",
    /* ru */ "СОБЕРИТЕ ",
    /* pl */ "ZBIERZ ",
    /* it */ "RACCOGLI ",
    /* he */ "אספו ",
    /* ar */ "اجمع ",
    /* ja */ "集めよう ",
    /* id */ "KUMPULKAN ",
};

const T Languagecontroller::unlock_level_description2 = {
    /* en */ "TO UNLOCK THIS LEVEL",
    /* fr */ "POUR DÉBLOQUER CE NIVEAU",
    /* de */ "UM DIESES LEVEL FREIZUSCHALTEN",
    /* es */ "PARA DESBLOQUEAR ESTE NIVEL",
    /* pt */ "PARA DESBLOQUEAR ESTE NÍVEL",
    /* ru */ "ЧТОБЫ ОТКРЫТЬ ЭТОТ УРОВЕНЬ",
    /* pl */ "ABY ODBLOKOWAĆ TEN POZIOM",
    /* it */ "PER SBLOCCARE QUESTO LIVELLO",
    /* he */ "כדי לפתוח את השלב הזה",
    /* ar */ "لفتح هذا المستوى",
    /* ja */ "このレベルを解除するには",
    /* id */ "UNTUK MEMBUKA LEVEL INI",
};

const T Languagecontroller::unlock_level_unlock_now = {
    /* en */ "UNLOCK NOW",
    /* fr */ "DÉBLOQUER MAINTENANT",
    /* de */ "JETZT FREISCHALTEN",
    /* es */ "DESBLOQUEAR AHORA",
    /* pt */ "DESBLOQUEAR AGORA",
    /* ru */ "ОТКРЫТЬ СЕЙЧАС",
    /* pl */ "ODBLOKUJ TERAZ",
    /* it */ "SBLOCCA ORA",
    /* he */ "פתחו עכשיו",
    /* ar */ "افتح الآن",
    /* ja */ "今すぐ解除",
    /* id */ "BUKA SEKARANG",
};

const T Languagecontroller::rate_us_title = {
    /* en */ "HAVING FUN?",
    /* fr */ "VOUS VOUS AMUSEZ?",
    /* de */ "HABEN SIE SPASS?",
    /* es */ "¿TE DIVIERTES?",
    /* pt */ "ESTÁ SE DIVERTINDO?",
    /* ru */ "ВАМ НРАВИТСЯ?",
    /* pl */ "DOBRZE SIĘ BAWISZ?",
    /* it */ "TI STAI DIVERTENDO?",
    /* he */ "נהנים?",
    /* ar */ "هل تستمتع؟",
    /* ja */ "楽しんでいますか？",
    /* id */ "SENANG BERMAIN?",
};

// Read as one sentence with rate_us_description2 on the next line.
const T Languagecontroller::rate_us_description1 = {
    /* en */ "WOULD YOU LIKE TO RATE",
    /* fr */ "VOULEZ-VOUS NOTER",
    /* de */ "WIE GEFÄLLT IHNEN",
    /* es */ "TE GUSTARÍA VALORAR",
    /* pt */ "GOSTARIA DE AVALIAR",
    /* ru */ "ХОТИТЕ ОЦЕНИТЬ",
    /* pl */ "CZY CHCESZ OCENIĆ",
    /* it */ "VUOI VALUTARE",
    /* he */ "האם תרצו לדרג את",
    /* ar */ "هل تود تقييم",
    /* ja */ "評価してみませんか",
    /* id */ "MAUKAH KAMU MENILAI",
};

const T Languagecontroller::rate_us_description2 = {
    /* en */ "ZINTORA?",
    /* fr */ "ZINTORA?",
    /* de */ "ZINTORA?",
    /* es */ "¿ZINTORA?",
    /* pt */ "ZINTORA?",
    /* ru */ "ZINTORA?",
    /* pl */ "ZINTORA?",
    /* it */ "ZINTORA?",
    /* he */ "ZINTORA?",
    /* ar */ "ZINTORA؟",
    /* ja */ "ZINTORA？",
    /* id */ "ZINTORA?",
};

const T Languagecontroller::rate_us_button_submit = {
    /* en */ "SUBMIT",
    /* fr */ "ENVOYER",
    /* de */ "SENDEN",
    /* es */ "ENVIAR",
    /* pt */ "ENVIAR",
    /* ru */ "ОТПРАВИТЬ",
    /* pl */ "WYŚLIJ",
    /* it */ "INVIA",
    /* he */ "שליחה",
    /* ar */ "إرسال",
    /* ja */ "送信",
    /* id */ "KIRIM",
};

const T Languagecontroller::rate_us_button_no = {
    /* en */ "NO THANKS",
    /* fr */ "NON MERCI",
    /* de */ "NEIN DANKE",
    /* es */ "NO, GRACIAS",
    /* pt */ "NÃO, OBRIGADO",
    /* ru */ "НЕТ, СПАСИБО",
    /* pl */ "NIE, DZIĘKUJĘ",
    /* it */ "NO GRAZIE",
    /* he */ "לא תודה",
    /* ar */ "لا شكرًا",
    /* ja */ "いいえ、結構です",
    /* id */ "TIDAK, TERIMA KASIH",
};

const T Languagecontroller::rate_us_settings = {
    /* en */ "RATE US",
    /* fr */ "NOTEZ-NOUS",
    /* de */ "BEWERTEN SIE UNS",
    /* es */ "VALÓRANOS",
    /* pt */ "AVALIE-NOS",
    /* ru */ "ОЦЕНИТЕ НАС",
    /* pl */ "OCEŃ NAS",
    /* it */ "VALUTACI",
    /* he */ "דרגו אותנו",
    /* ar */ "قيّمنا",
    /* ja */ "評価する",
    /* id */ "BERI NILAI",
};

// ---- Country choice

const T Languagecontroller::choose_country_title = {
    /* en */ "CHOOSE COUNTRY",
    /* fr */ "CHOISISSEZ UN PAYS",
    /* de */ "LAND AUSWÄHLEN",
    /* es */ "ELIGE UN PAÍS",
    /* pt */ "ESCOLHA O PAÍS",
    /* ru */ "ВЫБЕРИТЕ СТРАНУ",
    /* pl */ "WYBIERZ KRAJ",
    /* it */ "SCEGLI IL PAESE",
    /* he */ "בחרו מדינה",
    /* ar */ "اختر الدولة",
    /* ja */ "国を選択",
    /* id */ "PILIH NEGARA",
};

const T Languagecontroller::choose_country_us = {
    /* en */ "USA",
    /* fr */ "ÉTATS-UNIS",
    /* de */ "USA",
    /* es */ "EE. UU.",
    /* pt */ "EUA",
    /* ru */ "США",
    /* pl */ "USA",
    /* it */ "STATI UNITI",
    /* he */ "ארצות הברית",
    /* ar */ "الولايات المتحدة",
    /* ja */ "アメリカ",
    /* id */ "AMERIKA SERIKAT",
};

const T Languagecontroller::choose_country_france = {
    /* en */ "FRANCE",
    /* fr */ "FRANCE",
    /* de */ "FRANKREICH",
    /* es */ "FRANCIA",
    /* pt */ "FRANÇA",
    /* ru */ "ФРАНЦИЯ",
    /* pl */ "FRANCJA",
    /* it */ "FRANCIA",
    /* he */ "צרפת",
    /* ar */ "فرنسا",
    /* ja */ "フランス",
    /* id */ "PRANCIS",
};

const T Languagecontroller::choose_country_world = {
    /* en */ "WORLD",
    /* fr */ "MONDE",
    /* de */ "WELT",
    /* es */ "MUNDO",
    /* pt */ "MUNDO",
    /* ru */ "МИР",
    /* pl */ "ŚWIAT",
    /* it */ "MONDO",
    /* he */ "עולם",
    /* ar */ "العالم",
    /* ja */ "世界",
    /* id */ "DUNIA",
};

const T Languagecontroller::choose_country_israel = {
    /* en */ "ISRAEL",
    /* fr */ "ISRAËL",
    /* de */ "ISRAEL",
    /* es */ "ISRAEL",
    /* pt */ "ISRAEL",
    /* ru */ "ИЗРАИЛЬ",
    /* pl */ "IZRAEL",
    /* it */ "ISRAELE",
    /* he */ "ישראל",
    /* ar */ "إسرائيل",
    /* ja */ "イスラエル",
    /* id */ "ISRAEL",
};

const T Languagecontroller::choose_country_mexico = {
    /* en */ "MEXICO",
    /* fr */ "MEXIQUE",
    /* de */ "MEXIKO",
    /* es */ "MÉXICO",
    /* pt */ "MÉXICO",
    /* ru */ "МЕКСИКА",
    /* pl */ "MEKSYK",
    /* it */ "MESSICO",
    /* he */ "מקסיקו",
    /* ar */ "المكسيك",
    /* ja */ "メキシコ",
    /* id */ "MEKSIKO",
};

const T Languagecontroller::choose_country_italy = {
    /* en */ "ITALY",
    /* fr */ "ITALIE",
    /* de */ "ITALIEN",
    /* es */ "ITALIA",
    /* pt */ "ITÁLIA",
    /* ru */ "ИТАЛИЯ",
    /* pl */ "WŁOCHY",
    /* it */ "ITALIA",
    /* he */ "איטליה",
    /* ar */ "إيطاليا",
    /* ja */ "イタリア",
    /* id */ "ITALIA",
};

const T Languagecontroller::choose_country_brazil = {
    /* en */ "BRAZIL",
    /* fr */ "BRÉSIL",
    /* de */ "BRASILIEN",
    /* es */ "BRASIL",
    /* pt */ "BRASIL",
    /* ru */ "БРАЗИЛИЯ",
    /* pl */ "BRAZYLIA",
    /* it */ "BRASILE",
    /* he */ "ברזיל",
    /* ar */ "البرازيل",
    /* ja */ "ブラジル",
    /* id */ "BRASIL",
};

const T Languagecontroller::choose_country_germany = {
    /* en */ "GERMANY",
    /* fr */ "ALLEMAGNE",
    /* de */ "DEUTSCHLAND",
    /* es */ "ALEMANIA",
    /* pt */ "ALEMANHA",
    /* ru */ "ГЕРМАНИЯ",
    /* pl */ "NIEMCY",
    /* it */ "GERMANIA",
    /* he */ "גרמניה",
    /* ar */ "ألمانيا",
    /* ja */ "ドイツ",
    /* id */ "JERMAN",
};

const T Languagecontroller::choose_country_canada = {
    /* en */ "CANADA",
    /* fr */ "CANADA",
    /* de */ "KANADA",
    /* es */ "CANADÁ",
    /* pt */ "CANADÁ",
    /* ru */ "КАНАДА",
    /* pl */ "KANADA",
    /* it */ "CANADA",
    /* he */ "קנדה",
    /* ar */ "كندا",
    /* ja */ "カナダ",
    /* id */ "KANADA",
};

const T Languagecontroller::choose_country_australia = {
    /* en */ "AUSTRALIA",
    /* fr */ "AUSTRALIE",
    /* de */ "AUSTRALIEN",
    /* es */ "AUSTRALIA",
    /* pt */ "AUSTRÁLIA",
    /* ru */ "АВСТРАЛИЯ",
    /* pl */ "AUSTRALIA",
    /* it */ "AUSTRALIA",
    /* he */ "אוסטרליה",
    /* ar */ "أستراليا",
    /* ja */ "オーストラリア",
    /* id */ "AUSTRALIA",
};

const T Languagecontroller::choose_country_poland = {
    /* en */ "POLAND",
    /* fr */ "POLOGNE",
    /* de */ "POLEN",
    /* es */ "POLONIA",
    /* pt */ "POLÔNIA",
    /* ru */ "ПОЛЬША",
    /* pl */ "POLSKA",
    /* it */ "POLONIA",
    /* he */ "פולין",
    /* ar */ "بولندا",
    /* ja */ "ポーランド",
    /* id */ "POLANDIA",
};

const T Languagecontroller::choose_country_philippines = {
    /* en */ "PHILIPPINES",
    /* fr */ "PHILIPPINES",
    /* de */ "PHILIPPINEN",
    /* es */ "FILIPINAS",
    /* pt */ "FILIPINAS",
    /* ru */ "ФИЛИППИНЫ",
    /* pl */ "FILIPINY",
    /* it */ "FILIPPINE",
    /* he */ "הפיליפינים",
    /* ar */ "الفلبين",
    /* ja */ "フィリピン",
    /* id */ "FILIPINA",
};

const T Languagecontroller::choose_country_spain = {
    /* en */ "SPAIN",
    /* fr */ "ESPAGNE",
    /* de */ "SPANIEN",
    /* es */ "ESPAÑA",
    /* pt */ "ESPANHA",
    /* ru */ "ИСПАНИЯ",
    /* pl */ "HISZPANIA",
    /* it */ "SPAGNA",
    /* he */ "ספרד",
    /* ar */ "إسبانيا",
    /* ja */ "スペイン",
    /* id */ "SPANYOL",
};

const T Languagecontroller::choose_country_india = {
    /* en */ "INDIA",
    /* fr */ "INDE",
    /* de */ "INDIEN",
    /* es */ "INDIA",
    /* pt */ "ÍNDIA",
    /* ru */ "ИНДИЯ",
    /* pl */ "INDIE",
    /* it */ "INDIA",
    /* he */ "הודו",
    /* ar */ "الهند",
    /* ja */ "インド",
    /* id */ "INDIA",
};

const T Languagecontroller::choose_country_argentina = {
    /* en */ "ARGENTINA",
    /* fr */ "ARGENTINE",
    /* de */ "ARGENTINIEN",
    /* es */ "ARGENTINA",
    /* pt */ "ARGENTINA",
    /* ru */ "АРГЕНТИНА",
    /* pl */ "ARGENTYNA",
    /* it */ "ARGENTINA",
    /* he */ "ארגנטינה",
    /* ar */ "الأرجنتين",
    /* ja */ "アルゼンチン",
    /* id */ "ARGENTINA",
};

const T Languagecontroller::choose_country_belgium = {
    /* en */ "BELGIUM",
    /* fr */ "BELGIQUE",
    /* de */ "BELGIEN",
    /* es */ "BÉLGICA",
    /* pt */ "BÉLGICA",
    /* ru */ "БЕЛЬГИЯ",
    /* pl */ "BELGIA",
    /* it */ "BELGIO",
    /* he */ "בלגיה",
    /* ar */ "بلجيكا",
    /* ja */ "ベルギー",
    /* id */ "BELGIA",
};

const T Languagecontroller::choose_country_japan = {
    /* en */ "JAPAN",
    /* fr */ "JAPON",
    /* de */ "JAPAN",
    /* es */ "JAPÓN",
    /* pt */ "JAPÃO",
    /* ru */ "ЯПОНИЯ",
    /* pl */ "JAPONIA",
    /* it */ "GIAPPONE",
    /* he */ "יפן",
    /* ar */ "اليابان",
    /* ja */ "日本",
    /* id */ "JEPANG",
};

const T Languagecontroller::choose_country_netherlands = {
    /* en */ "NETHERLANDS",
    /* fr */ "PAYS-BAS",
    /* de */ "NIEDERLANDE",
    /* es */ "PAÍSES BAJOS",
    /* pt */ "HOLANDA",
    /* ru */ "НИДЕРЛАНДЫ",
    /* pl */ "HOLANDIA",
    /* it */ "PAESI BASSI",
    /* he */ "הולנד",
    /* ar */ "هولندا",
    /* ja */ "オランダ",
    /* id */ "BELANDA",
};

const T Languagecontroller::choose_country_uk = {
    /* en */ "GREAT BRITIAN",
    /* fr */ "GRANDE-BRETAGNE",
    /* de */ "GROSSBRITANNIEN",
    /* es */ "GRAN BRETAÑA",
    /* pt */ "GRÃ-BRETANHA",
    /* ru */ "ВЕЛИКОБРИТАНИЯ",
    /* pl */ "WIELKA BRYTANIA",
    /* it */ "GRAN BRETAGNA",
    /* he */ "בריטניה",
    /* ar */ "بريطانيا العظمى",
    /* ja */ "イギリス",
    /* id */ "BRITANIA RAYA",
};

const T Languagecontroller::choose_country_indonesia = {
    /* en */ "INDONESIA",
    /* fr */ "INDONÉSIE",
    /* de */ "INDONESIEN",
    /* es */ "INDONESIA",
    /* pt */ "INDONÉSIA",
    /* ru */ "ИНДОНЕЗИЯ",
    /* pl */ "INDONEZJA",
    /* it */ "INDONESIA",
    /* he */ "אינדונזיה",
    /* ar */ "إندونيسيا",
    /* ja */ "インドネシア",
    /* id */ "INDONESIA",
};

const T Languagecontroller::choose_country_button = {
    /* en */ "OK",
    /* fr */ "OK",
    /* de */ "OK",
    /* es */ "OK",
    /* pt */ "OK",
    /* ru */ "ОК",
    /* pl */ "OK",
    /* it */ "OK",
    /* he */ "אישור",
    /* ar */ "موافق",
    /* ja */ "OK",
    /* id */ "OK",
};

// ---- Language choice

const T Languagecontroller::choose_language_title = {
    /* en */ "CHOOSE LANGUAGE",
    /* fr */ "CHOISISSEZ LA LANGUE",
    /* de */ "SPRACHE AUSWÄHLEN",
    /* es */ "ELIGE EL IDIOMA",
    /* pt */ "ESCOLHA O IDIOMA",
    /* ru */ "ВЫБЕРИТЕ ЯЗЫК",
    /* pl */ "WYBIERZ JĘZYK",
    /* it */ "SCEGLI LA LINGUA",
    /* he */ "בחרו שפה",
    /* ar */ "اختر اللغة",
    /* ja */ "言語を選択",
    /* id */ "PILIH BAHASA",
};

const T Languagecontroller::choose_language_button = {
    /* en */ "SELECT",
    /* fr */ "SÉLECTIONNER",
    /* de */ "AUSWÄHLEN",
    /* es */ "SELECCIONAR",
    /* pt */ "SELECIONAR",
    /* ru */ "ВЫБРАТЬ",
    /* pl */ "WYBIERZ",
    /* it */ "SELEZIONA",
    /* he */ "בחירה",
    /* ar */ "اختيار",
    /* ja */ "選択",
    /* id */ "PILIH",
};

// ---- Level completed, hearts, new level

const T Languagecontroller::level_completed_title = {
    /* en */ "LEVEL COMPLETED",
    /* fr */ "NIVEAU TERMINÉ",
    /* de */ "LEVEL ABGESCHLOSSEN",
    /* es */ "NIVEL COMPLETADO",
    /* pt */ "NÍVEL CONCLUÍDO",
    /* ru */ "УРОВЕНЬ ПРОЙДЕН",
    /* pl */ "POZIOM UKOŃCZONY",
    /* it */ "LIVELLO COMPLETATO",
    /* he */ "השלב הושלם",
    /* ar */ "اكتمل المستوى",
    /* ja */ "レベルクリア",
    /* id */ "LEVEL SELESAI",
};

const T Languagecontroller::level_completed_claim_button = {
    /* en */ "COLLECT",
    /* fr */ "RÉCUPÉRER",
    /* de */ "EINSAMMELN",
    /* es */ "RECOGER",
    /* pt */ "COLETAR",
    /* ru */ "ЗАБРАТЬ",
    /* pl */ "ODBIERZ",
    /* it */ "RITIRA",
    /* he */ "אספו",
    /* ar */ "اجمع",
    /* ja */ "受け取る",
    /* id */ "AMBIL",
};

const T Languagecontroller::level_completed_no = {
    /* en */ "NO THANKS",
    /* fr */ "NON MERCI",
    /* de */ "NEIN DANKE",
    /* es */ "NO, GRACIAS",
    /* pt */ "NÃO, OBRIGADO",
    /* ru */ "НЕТ, СПАСИБО",
    /* pl */ "NIE, DZIĘKUJĘ",
    /* it */ "NO GRAZIE",
    /* he */ "לא תודה",
    /* ar */ "لا شكرًا",
    /* ja */ "いいえ、結構です",
    /* id */ "TIDAK, TERIMA KASIH",
};

const T Languagecontroller::out_of_hearts_title = {
    /* en */ "OUT OF LIVES",
    /* fr */ "PLUS DE VIES",
    /* de */ "KEINE LEBEN MEHR",
    /* es */ "SIN VIDAS",
    /* pt */ "SEM VIDAS",
    /* ru */ "ЖИЗНИ ЗАКОНЧИЛИСЬ",
    /* pl */ "BRAK ŻYĆ",
    /* it */ "VITE ESAURITE",
    /* he */ "נגמרו החיים",
    /* ar */ "نفدت الأرواح",
    /* ja */ "ライフ切れ",
    /* id */ "NYAWA HABIS",
};

const T Languagecontroller::out_of_hearts_time_to_next = {
    /* en */ "TIME TO NEXT LIFE:",
    /* fr */ "PROCHAINE VIE DANS:",
    /* de */ "NÄCHSTES LEBEN IN:",
    /* es */ "PRÓXIMA VIDA EN:",
    /* pt */ "PRÓXIMA VIDA EM:",
    /* ru */ "ДО СЛЕДУЮЩЕЙ ЖИЗНИ:",
    /* pl */ "NASTĘPNE ŻYCIE ZA:",
    /* it */ "PROSSIMA VITA TRA:",
    /* he */ "הלב הבא בעוד:",
    /* ar */ "الحياة التالية بعد:",
    /* ja */ "次のライフまで:",
    /* id */ "NYAWA BERIKUTNYA DALAM:",
};

const T Languagecontroller::out_of_hearts_description = {
    /* en */ "ADD LIVES TO KEEP PLAYING",
    /* fr */ "AJOUTEZ DES VIES POUR CONTINUER À JOUER",
    /* de */ "HOLEN SIE SICH LEBEN, UM WEITERZUSPIELEN",
    /* es */ "AÑADE VIDAS PARA SEGUIR JUGANDO",
    /* pt */ "ADICIONE VIDAS PARA CONTINUAR JOGANDO",
    /* ru */ "ДОБАВЬТЕ ЖИЗНИ, ЧТОБЫ ПРОДОЛЖИТЬ ИГРУ",
    /* pl */ "DODAJ ŻYCIA, ABY GRAĆ DALEJ",
    /* it */ "AGGIUNGI VITE PER CONTINUARE A GIOCARE",
    /* he */ "הוסיפו חיים כדי להמשיך לשחק",
    /* ar */ "أضف أرواحًا لمواصلة اللعب",
    /* ja */ "ライフを追加してプレイを続けよう",
    /* id */ "TAMBAH NYAWA UNTUK TERUS BERMAIN",
};

const T Languagecontroller::out_of_hearts_refill_button = {
    /* en */ "REFILL",
    /* fr */ "RECHARGER",
    /* de */ "AUFFÜLLEN",
    /* es */ "RECARGAR",
    /* pt */ "RECARREGAR",
    /* ru */ "ПОПОЛНИТЬ",
    /* pl */ "UZUPEŁNIJ",
    /* it */ "RICARICA",
    /* he */ "מילוי",
    /* ar */ "إعادة ملء",
    /* ja */ "回復",
    /* id */ "ISI ULANG",
};

const T Languagecontroller::out_of_hearts_video_button = {
    /* en */ "GET 1 LIFE",
    /* fr */ "OBTENIR 1 VIE",
    /* de */ "1 LEBEN ERHALTEN",
    /* es */ "OBTÉN 1 VIDA",
    /* pt */ "GANHE 1 VIDA",
    /* ru */ "ПОЛУЧИТЬ 1 ЖИЗНЬ",
    /* pl */ "ZDOBĄDŹ 1 ŻYCIE",
    /* it */ "OTTIENI 1 VITA",
    /* he */ "קבלו לב אחד",
    /* ar */ "احصل على حياة واحدة",
    /* ja */ "ライフを1つ獲得",
    /* id */ "DAPATKAN 1 NYAWA",
};

const T Languagecontroller::new_level_title = {
    /* en */ "LEVEL UNLOCKED",
    /* fr */ "NIVEAU DÉBLOQUÉ",
    /* de */ "LEVEL FREIGESCHALTET",
    /* es */ "NIVEL DESBLOQUEADO",
    /* pt */ "NÍVEL DESBLOQUEADO",
    /* ru */ "УРОВЕНЬ ОТКРЫТ",
    /* pl */ "POZIOM ODBLOKOWANY",
    /* it */ "LIVELLO SBLOCCATO",
    /* he */ "שלב חדש נפתח",
    /* ar */ "تم فتح المستوى",
    /* ja */ "レベル解除",
    /* id */ "LEVEL TERBUKA",
};

const T Languagecontroller::new_level_description1 = {
    /* en */ "YOU'VE UNLOCKED",
    /* fr */ "VOUS AVEZ DÉBLOQUÉ",
    /* de */ "NEU FREIGESCHALTET:",
    /* es */ "HAS DESBLOQUEADO",
    /* pt */ "VOCÊ DESBLOQUEOU",
    /* ru */ "ВЫ ОТКРЫЛИ",
    /* pl */ "ODBLOKOWANO",
    /* it */ "HAI SBLOCCATO",
    /* he */ "פתחתם את",
    /* ar */ "لقد فتحت",
    /* ja */ "解除されたレベル",
    /* id */ "KAMU TELAH MEMBUKA",
};

const T Languagecontroller::new_level_description2 = {
    /* en */ "TRY IT NOW!",
    /* fr */ "ESSAYEZ-LE MAINTENANT!",
    /* de */ "PROBIEREN SIE ES JETZT AUS!",
    /* es */ "¡PRUÉBALO AHORA!",
    /* pt */ "EXPERIMENTE AGORA!",
    /* ru */ "ПОПРОБУЙТЕ СЕЙЧАС!",
    /* pl */ "SPRÓBUJ TERAZ!",
    /* it */ "PROVALO ORA!",
    /* he */ "נסו אותו עכשיו!",
    /* ar */ "جربه الآن!",
    /* ja */ "今すぐ挑戦しよう！",
    /* id */ "COBA SEKARANG!",
};

const T Languagecontroller::new_level_button = {
    /* en */ "START NOW!",
    /* fr */ "COMMENCER!",
    /* de */ "JETZT STARTEN!",
    /* es */ "¡EMPIEZA YA!",
    /* pt */ "COMEÇAR AGORA!",
    /* ru */ "НАЧАТЬ!",
    /* pl */ "ZACZNIJ TERAZ!",
    /* it */ "INIZIA ORA!",
    /* he */ "התחילו עכשיו!",
    /* ar */ "ابدأ الآن!",
    /* ja */ "今すぐスタート！",
    /* id */ "MULAI SEKARANG!",
};

const T Languagecontroller::new_level_no = {
    /* en */ "NO THANKS",
    /* fr */ "NON MERCI",
    /* de */ "NEIN DANKE",
    /* es */ "NO, GRACIAS",
    /* pt */ "NÃO, OBRIGADO",
    /* ru */ "НЕТ, СПАСИБО",
    /* pl */ "NIE, DZIĘKUJĘ",
    /* it */ "NO GRAZIE",
    /* he */ "לא תודה",
    /* ar */ "لا شكرًا",
    /* ja */ "いいえ、結構です",
    /* id */ "TIDAK, TERIMA KASIH",
};

// ---- Store, videos, next, terms

const T Languagecontroller::store_title = {
    /* en */ "STORE",
    /* fr */ "BOUTIQUE",
    /* de */ "SHOP",
    /* es */ "TIENDA",
    /* pt */ "LOJA",
    /* ru */ "МАГАЗИН",
    /* pl */ "SKLEP",
    /* it */ "NEGOZIO",
    /* he */ "חנות",
    /* ar */ "المتجر",
    /* ja */ "ショップ",
    /* id */ "TOKO",
};

const T Languagecontroller::watch_video_title = {
    /* en */ "WATCH VIDEO",
    /* fr */ "REGARDER UNE VIDÉO",
    /* de */ "VIDEO ANSEHEN",
    /* es */ "VER VÍDEO",
    /* pt */ "ASSISTIR VÍDEO",
    /* ru */ "СМОТРЕТЬ ВИДЕО",
    /* pl */ "OBEJRZYJ FILM",
    /* it */ "GUARDA IL VIDEO",
    /* he */ "צפו בסרטון",
    /* ar */ "شاهد الفيديو",
    /* ja */ "動画を見る",
    /* id */ "TONTON VIDEO",
};

const T Languagecontroller::watch_video_description = {
    /* en */ "FREE 25 COINS, KEEP WATCHING TO GET AMAZING BONUSES!",
    /* fr */ "25 PIÈCES GRATUITES, CONTINUEZ À REGARDER POUR OBTENIR DES BONUS INCROYABLES!",
    /* de */ "25 GRATIS-MÜNZEN! SCHAUEN SIE WEITER, UM TOLLE BONI ZU ERHALTEN!",
    /* es */ "¡25 MONEDAS GRATIS! ¡SIGUE VIENDO PARA CONSEGUIR BONOS INCREÍBLES!",
    /* pt */ "25 MOEDAS GRÁTIS, CONTINUE ASSISTINDO PARA GANHAR BÔNUS INCRÍVEIS!",
    /* ru */ "25 БЕСПЛАТНЫХ МОНЕТ! СМОТРИТЕ ДАЛЬШЕ, ЧТОБЫ ПОЛУЧИТЬ ОТЛИЧНЫЕ БОНУСЫ!",
    /* pl */ "25 DARMOWYCH MONET! OGLĄDAJ DALEJ, ABY ZDOBYĆ NIESAMOWITE BONUSY!",
    /* it */ "25 MONETE GRATIS, CONTINUA A GUARDARE PER OTTENERE BONUS INCREDIBILI!",
    /* he */ "25 מטבעות חינם, המשיכו לצפות כדי לקבל בונוסים מדהימים!",
    /* ar */ "25 عملة مجانية، تابع المشاهدة للحصول على مكافآت مذهلة!",
    /* ja */ "無料で25コイン！動画を見続けてすごいボーナスをゲットしよう！",
    /* id */ "GRATIS 25 KOIN, TERUS TONTON UNTUK MENDAPATKAN BONUS LUAR BIASA!",
};

const T Languagecontroller::watch_video_button = {
    /* en */ "WATCH ",
    /* fr */ "REGARDER ",
    /* de */ "ANSEHEN ",
    /* es */ "VER ",
    /* pt */ "ASSISTIR ",
    /* ru */ "СМОТРЕТЬ ",
    /* pl */ "OBEJRZYJ ",
    /* it */ "GUARDA ",
    /* he */ "צפו ",
    /* ar */ "شاهد ",
    /* ja */ "見る ",
    /* id */ "TONTON ",
};

const T Languagecontroller::next_button = {
    /* en */ "NEXT",
    /* fr */ "SUIVANT",
    /* de */ "WEITER",
    /* es */ "SIGUIENTE",
    /* pt */ "PRÓXIMO",
    /* ru */ "ДАЛЕЕ",
    /* pl */ "DALEJ",
    /* it */ "AVANTI",
    /* he */ "הבא",
    /* ar */ "التالي",
    /* ja */ "次へ",
    /* id */ "LANJUT",
};

// The acceptance line is accept_policy, the terms link, accept_policy_and and the policy link.
const T Languagecontroller::accept_policy = {
    /* en */ "BY CHOOSING TO CONTINUE, YOU AGREE TO OUR ",
    /* fr */ "EN CONTINUANT, VOUS ACCEPTEZ NOS ",
    /* de */ "WENN SIE FORTFAHREN, AKZEPTIEREN SIE UNSERE ",
    /* es */ "AL CONTINUAR, ACEPTAS NUESTROS ",
    /* pt */ "AO CONTINUAR, VOCÊ CONCORDA COM NOSSOS ",
    /* ru */ "ПРОДОЛЖАЯ, ВЫ ПРИНИМАЕТЕ НАШИ ",
    /* pl */ "KONTYNUUJĄC, AKCEPTUJESZ NASZE ",
    /* it */ "CONTINUANDO, ACCETTI I NOSTRI ",
    /* he */ "בבחירה להמשיך אתם מאשרים את ",
    /* ar */ "باختيارك المتابعة، فإنك توافق على ",
    /* ja */ "続行すると、次の内容に同意したものとみなされます: ",
    /* id */ "DENGAN MEMILIH UNTUK MELANJUTKAN, KAMU MENYETUJUI ",
};

const T Languagecontroller::accept_policy_terms = {
    /* en */ "TERMS OF USE",
    /* fr */ "CONDITIONS D'UTILISATION",
    /* de */ "NUTZUNGSBEDINGUNGEN",
    /* es */ "TÉRMINOS DE USO",
    /* pt */ "TERMOS DE USO",
    /* ru */ "УСЛОВИЯ ИСПОЛЬЗОВАНИЯ",
    /* pl */ "WARUNKI KORZYSTANIA",
    /* it */ "TERMINI DI UTILIZZO",
    /* he */ "תנאי השימוש",
    /* ar */ "شروط الاستخدام",
    /* ja */ "利用規約",
    /* id */ "KETENTUAN PENGGUNAAN",
};

const T Languagecontroller::accept_policy_policy = {
    /* en */ "PRIVACY POLICY",
    /* fr */ "POLITIQUE DE CONFIDENTIALITÉ",
    /* de */ "DATENSCHUTZERKLÄRUNG",
    /* es */ "POLÍTICA DE PRIVACIDAD",
    /* pt */ "POLÍTICA DE PRIVACIDADE",
    /* ru */ "ПОЛИТИКУ КОНФИДЕНЦИАЛЬНОСТИ",
    /* pl */ "POLITYKĘ PRYWATNOŚCI",
    /* it */ "INFORMATIVA SULLA PRIVACY",
    /* he */ "מדיניות הפרטיות",
    /* ar */ "سياسة الخصوصية",
    /* ja */ "プライバシーポリシー",
    /* id */ "KEBIJAKAN PRIVASI",
};

const T Languagecontroller::accept_policy_and = {
    /* en */ "AND",
    /* fr */ "ET",
    /* de */ "UND",
    /* es */ "Y",
    /* pt */ "E",
    /* ru */ "И",
    /* pl */ "I",
    /* it */ "E",
    /* he */ "וגם",
    /* ar */ "و",
    /* ja */ "と",
    /* id */ "DAN",
};

const T Languagecontroller::accept_policy_button = {
    /* en */ "ACCEPT",
    /* fr */ "ACCEPTER",
    /* de */ "AKZEPTIEREN",
    /* es */ "ACEPTAR",
    /* pt */ "ACEITAR",
    /* ru */ "ПРИНЯТЬ",
    /* pl */ "AKCEPTUJĘ",
    /* it */ "ACCETTA",
    /* he */ "אישור",
    /* ar */ "قبول",
    /* ja */ "同意する",
    /* id */ "TERIMA",
};

const T Languagecontroller::no_ads_available_title = {
    /* en */ "NO VIDEO AVAILABLE",
    /* fr */ "AUCUNE VIDÉO DISPONIBLE",
    /* de */ "KEIN VIDEO VERFÜGBAR",
    /* es */ "NO HAY VÍDEOS DISPONIBLES",
    /* pt */ "NENHUM VÍDEO DISPONÍVEL",
    /* ru */ "НЕТ ДОСТУПНЫХ ВИДЕО",
    /* pl */ "BRAK DOSTĘPNYCH FILMÓW",
    /* it */ "NESSUN VIDEO DISPONIBILE",
    /* he */ "אין סרטון זמין",
    /* ar */ "لا يوجد فيديو متاح",
    /* ja */ "視聴できる動画がありません",
    /* id */ "TIDAK ADA VIDEO TERSEDIA",
};

const T Languagecontroller::no_ads_available_button = {
    /* en */ "TRY AGAIN",
    /* fr */ "RÉESSAYER",
    /* de */ "ERNEUT VERSUCHEN",
    /* es */ "REINTENTAR",
    /* pt */ "TENTAR NOVAMENTE",
    /* ru */ "ПОВТОРИТЬ",
    /* pl */ "SPRÓBUJ PONOWNIE",
    /* it */ "RIPROVA",
    /* he */ "נסו שוב",
    /* ar */ "حاول مجددًا",
    /* ja */ "再試行",
    /* id */ "COBA LAGI",
};

// Followed by a blank and the level's number.
const T Languagecontroller::next_level_prompt = {
    /* en */ "TO UNLOCK LEVEL",
    /* fr */ "POUR DÉBLOQUER LE NIVEAU",
    /* de */ "ZUM FREISCHALTEN VON LEVEL",
    /* es */ "PARA DESBLOQUEAR EL NIVEL",
    /* pt */ "PARA DESBLOQUEAR O NÍVEL",
    /* ru */ "ЧТОБЫ ОТКРЫТЬ УРОВЕНЬ",
    /* pl */ "ABY ODBLOKOWAĆ POZIOM",
    /* it */ "PER SBLOCCARE IL LIVELLO",
    /* he */ "כדי לפתוח את שלב",
    /* ar */ "لفتح المستوى",
    /* ja */ "解除まであと少し: レベル",
    /* id */ "UNTUK MEMBUKA LEVEL",
};

// {0} is the answer of the question.
const T Languagecontroller::share_text = {
    /* en */ "Check Out My Latest Guess - {0}. \nClick Here To Download The Game And Let's Start Playing 'Zintora' Together :) -->",
    /* fr */ "Découvre ma dernière réponse - {0}. \nClique ici pour télécharger le jeu et jouons ensemble à « Zintora » :) -->",
    /* de */ "Schau dir meine neueste Lösung an - {0}. \nKlick hier, um das Spiel herunterzuladen, und lass uns zusammen „Zintora“ spielen :) -->",
    /* es */ "Mira mi última respuesta - {0}. \nHaz clic aquí para descargar el juego y juguemos juntos a «Zintora» :) -->",
    /* pt */ "Confira meu último palpite - {0}. \nClique aqui para baixar o jogo e vamos jogar “Zintora” juntos :) -->",
    /* ru */ "Посмотри мой последний ответ - {0}. \nНажми здесь, чтобы скачать игру, и давай вместе играть в «Zintora» :) -->",
    /* pl */ "Zobacz moją ostatnią odpowiedź - {0}. \nKliknij tutaj, aby pobrać grę, i zagrajmy razem w „Zintora” :) -->",
    /* it */ "Guarda la mia ultima risposta - {0}. \nClicca qui per scaricare il gioco e iniziamo a giocare insieme a «Zintora» :) -->",
    /* he */ "תראו את הניחוש האחרון שלי - {0}. \nלחצו כאן כדי להוריד את המשחק ובואו נשחק יחד ב-\"Zintora\" :) -->",
    /* ar */ "شاهد آخر تخمين لي - {0}. \nانقر هنا لتنزيل اللعبة ولنلعب «Zintora» معًا :) -->",
    /* ja */ "私の最新の回答をチェックしてね - {0}。\nここをクリックしてゲームをダウンロードして、一緒に「Zintora」で遊ぼう :) -->",
    /* id */ "Lihat Tebakan Terbaruku - {0}. \nKlik Di Sini Untuk Mengunduh Game Dan Ayo Main “Zintora” Bersama :) -->",
};

// ---- Reminders and the bonus pop-up

const T Languagecontroller::notification_collect_popup_title = {
    /* en */ "CONGRATULATIONS!",
    /* fr */ "FÉLICITATIONS!",
    /* de */ "HERZLICHEN GLÜCKWUNSCH!",
    /* es */ "¡FELICIDADES!",
    /* pt */ "PARABÉNS!",
    /* ru */ "ПОЗДРАВЛЯЕМ!",
    /* pl */ "GRATULACJE!",
    /* it */ "CONGRATULAZIONI!",
    /* he */ "כל הכבוד!",
    /* ar */ "تهانينا!",
    /* ja */ "おめでとうございます！",
    /* id */ "SELAMAT!",
};

const T Languagecontroller::notification_collect_popup_description = {
    /* en */ "FREE BONUS FROM US!",
    /* fr */ "UN BONUS GRATUIT DE NOTRE PART!",
    /* de */ "EIN GRATIS-BONUS VON UNS!",
    /* es */ "¡UN BONO GRATIS DE NUESTRA PARTE!",
    /* pt */ "UM BÔNUS GRÁTIS PARA VOCÊ!",
    /* ru */ "БЕСПЛАТНЫЙ БОНУС ОТ НАС!",
    /* pl */ "DARMOWY BONUS OD NAS!",
    /* it */ "UN BONUS GRATIS DA PARTE NOSTRA!",
    /* he */ "בונוס חינם מאיתנו!",
    /* ar */ "مكافأة مجانية منا!",
    /* ja */ "無料ボーナスをプレゼント！",
    /* id */ "BONUS GRATIS DARI KAMI!",
};

const T Languagecontroller::notification_collect_popup_button = {
    /* en */ "COLLECT",
    /* fr */ "RÉCUPÉRER",
    /* de */ "EINSAMMELN",
    /* es */ "RECOGER",
    /* pt */ "COLETAR",
    /* ru */ "ЗАБРАТЬ",
    /* pl */ "ODBIERZ",
    /* it */ "RITIRA",
    /* he */ "אספו",
    /* ar */ "اجمع",
    /* ja */ "受け取る",
    /* id */ "AMBIL",
};

const T Languagecontroller::notification_hearts_refill_title = {
    /* en */ "❤️ Hearts Refilled! ❤️",
    /* fr */ "❤️ Vies rechargées! ❤️",
    /* de */ "❤️ Herzen aufgefüllt! ❤️",
    /* es */ "❤️ ¡Corazones recargados! ❤️",
    /* pt */ "❤️ Corações recarregados! ❤️",
    /* ru */ "❤️ Сердца восстановлены! ❤️",
    /* pl */ "❤️ Serca uzupełnione! ❤️",
    /* it */ "❤️ Cuori ricaricati! ❤️",
    /* he */ "❤️ הלבבות התמלאו! ❤️",
    /* ar */ "❤️ امتلأت القلوب! ❤️",
    /* ja */ "❤️ ハートが回復しました！ ❤️",
    /* id */ "❤️ Hati Terisi Penuh! ❤️",
};

const T Languagecontroller::notification_hearts_refill_description = {
    /* en */ "Can You Guess The Logo?",
    /* fr */ "Saurez-vous deviner le logo?",
    /* de */ "Können Sie das Logo erraten?",
    /* es */ "¿Puedes adivinar el logo?",
    /* pt */ "Você consegue adivinhar o logo?",
    /* ru */ "Сможете угадать логотип?",
    /* pl */ "Zgadniesz to logo?",
    /* it */ "Riesci a indovinare il logo?",
    /* he */ "תצליחו לנחש את הלוגו?",
    /* ar */ "هل يمكنك تخمين الشعار؟",
    /* ja */ "このロゴがわかるかな？",
    /* id */ "Bisakah Kamu Menebak Logonya?",
};

const T Languagecontroller::notification_lucky_wheel_title = {
    /* en */ "🎰 Lucky Wheel Is Ready! 🎰",
    /* fr */ "🎰 La roue de la chance est prête! 🎰",
    /* de */ "🎰 Das Glücksrad ist bereit! 🎰",
    /* es */ "🎰 ¡La ruleta de la suerte está lista! 🎰",
    /* pt */ "🎰 A roleta da sorte está pronta! 🎰",
    /* ru */ "🎰 Колесо удачи готово! 🎰",
    /* pl */ "🎰 Koło fortuny jest gotowe! 🎰",
    /* it */ "🎰 La ruota della fortuna è pronta! 🎰",
    /* he */ "🎰 גלגל המזל מוכן! 🎰",
    /* ar */ "🎰 عجلة الحظ جاهزة! 🎰",
    /* ja */ "🎰 ラッキーホイールの準備ができました！ 🎰",
    /* id */ "🎰 Roda Keberuntungan Sudah Siap! 🎰",
};

const T Languagecontroller::notification_lucky_wheel_description = {
    /* en */ "Feeling Lucky? Spin The Wheel And Win Prizes To Help You Guess More Logos!",
    /* fr */ "Vous vous sentez chanceux? Faites tourner la roue et gagnez des prix pour deviner plus de logos!",
    /* de */ "Fühlen Sie sich glücklich? Drehen Sie das Rad und gewinnen Sie Preise, um mehr Logos zu erraten!",
    /* es */ "¿Te sientes con suerte? ¡Gira la ruleta y gana premios para adivinar más logos!",
    /* pt */ "Está com sorte? Gire a roleta e ganhe prêmios para adivinhar mais logos!",
    /* ru */ "Чувствуете удачу? Крутите колесо и выигрывайте призы, чтобы угадать больше логотипов!",
    /* pl */ "Masz szczęście? Zakręć kołem i wygraj nagrody, które pomogą Ci odgadnąć więcej logo!",
    /* it */ "Ti senti fortunato? Gira la ruota e vinci premi per indovinare più loghi!",
    /* he */ "מרגישים ברי מזל? סובבו את הגלגל וזכו בפרסים שיעזרו לכם לנחש עוד לוגואים!",
    /* ar */ "هل تشعر بالحظ؟ أدر العجلة واربح جوائز تساعدك على تخمين المزيد من الشعارات!",
    /* ja */ "運試ししてみる？ホイールを回して賞品をゲットし、もっとロゴを当てよう！",
    /* id */ "Merasa Beruntung? Putar Rodanya Dan Menangkan Hadiah Untuk Membantumu Menebak Lebih Banyak Logo!",
};

const T Languagecontroller::notification_lucky_wheel_reminder_title = {
    /* en */ "🎰 Spin the Wheel! 🎰",
    /* fr */ "🎰 Faites tourner la roue! 🎰",
    /* de */ "🎰 Drehen Sie das Rad! 🎰",
    /* es */ "🎰 ¡Gira la ruleta! 🎰",
    /* pt */ "🎰 Gire a roleta! 🎰",
    /* ru */ "🎰 Крутите колесо! 🎰",
    /* pl */ "🎰 Zakręć kołem! 🎰",
    /* it */ "🎰 Gira la ruota! 🎰",
    /* he */ "🎰 סובבו את הגלגל! 🎰",
    /* ar */ "🎰 أدر العجلة! 🎰",
    /* ja */ "🎰 ホイールを回そう！ 🎰",
    /* id */ "🎰 Putar Rodanya! 🎰",
};

const T Languagecontroller::notification_lucky_wheel_reminder_description = {
    /* en */ "You forgot to Spin the Wheel. Click here to spin now!",
    /* fr */ "Vous avez oublié de faire tourner la roue. Cliquez ici pour tourner maintenant!",
    /* de */ "Sie haben vergessen, das Rad zu drehen. Klicken Sie hier, um jetzt zu drehen!",
    /* es */ "Olvidaste girar la ruleta. ¡Haz clic aquí para girar ahora!",
    /* pt */ "Você esqueceu de girar a roleta. Clique aqui para girar agora!",
    /* ru */ "Вы забыли покрутить колесо. Нажмите здесь, чтобы сделать это сейчас!",
    /* pl */ "Koło wciąż na Ciebie czeka. Kliknij tutaj, aby zakręcić teraz!",
    /* it */ "Hai dimenticato di girare la ruota. Clicca qui per girarla ora!",
    /* he */ "שכחתם לסובב את הגלגל. לחצו כאן כדי לסובב עכשיו!",
    /* ar */ "لقد نسيت تدوير العجلة. انقر هنا للتدوير الآن!",
    /* ja */ "ホイールを回し忘れていますよ。ここをタップして今すぐ回そう！",
    /* id */ "Kamu lupa memutar roda. Klik di sini untuk memutar sekarang!",
};

const T Languagecontroller::notification_day7ghost_title = {
    /* en */ "🧠 Can You Guess The Logo? 🔍",
    /* fr */ "🧠 Saurez-vous deviner le logo? 🔍",
    /* de */ "🧠 Können Sie das Logo erraten? 🔍",
    /* es */ "🧠 ¿Puedes adivinar el logo? 🔍",
    /* pt */ "🧠 Você consegue adivinhar o logo? 🔍",
    /* ru */ "🧠 Сможете угадать логотип? 🔍",
    /* pl */ "🧠 Zgadniesz to logo? 🔍",
    /* it */ "🧠 Riesci a indovinare il logo? 🔍",
    /* he */ "🧠 תצליחו לנחש את הלוגו? 🔍",
    /* ar */ "🧠 هل يمكنك تخمين الشعار؟ 🔍",
    /* ja */ "🧠 このロゴがわかるかな？ 🔍",
    /* id */ "🧠 Bisakah Kamu Menebak Logonya? 🔍",
};

const T Languagecontroller::notification_day7ghost_description = {
    /* en */ "Click Here To Show Everyone Your Skills!",
    /* fr */ "Cliquez ici pour montrer vos talents à tout le monde!",
    /* de */ "Klicken Sie hier und zeigen Sie allen Ihr Können!",
    /* es */ "¡Haz clic aquí y demuestra a todos tu habilidad!",
    /* pt */ "Clique aqui para mostrar a todos suas habilidades!",
    /* ru */ "Нажмите здесь и покажите всем своё мастерство!",
    /* pl */ "Kliknij tutaj i pokaż wszystkim swoje umiejętności!",
    /* it */ "Clicca qui per mostrare a tutti la tua abilità!",
    /* he */ "לחצו כאן כדי להראות לכולם מה אתם שווים!",
    /* ar */ "انقر هنا لتُظهر مهاراتك للجميع!",
    /* ja */ "ここをタップしてみんなに実力を見せつけよう！",
    /* id */ "Klik Di Sini Untuk Menunjukkan Kemampuanmu Kepada Semua Orang!",
};

const T Languagecontroller::notification_day30ghost_title = {
    /* en */ "We Miss You! 💔",
    /* fr */ "Vous nous manquez! 💔",
    /* de */ "Wir vermissen Sie! 💔",
    /* es */ "¡Te echamos de menos! 💔",
    /* pt */ "Sentimos sua falta! 💔",
    /* ru */ "Мы скучаем по вам! 💔",
    /* pl */ "Tęsknimy za Tobą! 💔",
    /* it */ "Ci manchi! 💔",
    /* he */ "מתגעגעים אליכם! 💔",
    /* ar */ "نشتاق إليك! 💔",
    /* ja */ "会えなくて寂しいです！ 💔",
    /* id */ "Kami Merindukanmu! 💔",
};

const T Languagecontroller::notification_day30ghost_description = {
    /* en */ "Come Back And Start Guessing Again! The Logos Are Waiting For You To Guess Them (And So Are We!)",
    /* fr */ "Revenez et recommencez à deviner! Les logos attendent que vous les deviniez (et nous aussi!)",
    /* de */ "Kommen Sie zurück und raten Sie wieder! Die Logos warten darauf, von Ihnen erraten zu werden (und wir auch!)",
    /* es */ "¡Vuelve y empieza a adivinar de nuevo! Los logos esperan a que los adivines (¡y nosotros también!)",
    /* pt */ "Volte e comece a adivinhar de novo! Os logos estão esperando por você (e nós também!)",
    /* ru */ "Возвращайтесь и снова угадывайте! Логотипы ждут, когда вы их угадаете (и мы тоже!)",
    /* pl */ "Wróć i zacznij znowu zgadywać! Loga czekają, aż je odgadniesz (i my też!)",
    /* it */ "Torna e ricomincia a indovinare! I loghi aspettano che tu li indovini (e anche noi!)",
    /* he */ "חזרו ותתחילו לנחש שוב! הלוגואים מחכים שתנחשו אותם (וגם אנחנו!)",
    /* ar */ "عد وابدأ التخمين من جديد! الشعارات تنتظر أن تخمنها (ونحن أيضًا!)",
    /* ja */ "戻ってきてまた当ててみよう！ロゴたちがあなたを待っています（私たちも！）",
    /* id */ "Kembali Dan Mulai Menebak Lagi! Logo-Logo Menunggu Untuk Kamu Tebak (Begitu Juga Kami!)",
};

const T Languagecontroller::notification_onboarding_15min_title = {
    /* en */ "Don't Miss it!",
    /* fr */ "Ne le manquez pas!",
    /* de */ "Nicht verpassen!",
    /* es */ "¡No te lo pierdas!",
    /* pt */ "Não perca!",
    /* ru */ "Не пропустите!",
    /* pl */ "Nie przegap!",
    /* it */ "Non perdertelo!",
    /* he */ "אל תפספסו!",
    /* ar */ "لا تفوّت الفرصة!",
    /* ja */ "お見逃しなく！",
    /* id */ "Jangan Lewatkan!",
};

const T Languagecontroller::notification_onboarding_15min_description = {
    /* en */ "We sent you 50 free coins. Come back and PLAY!",
    /* fr */ "Nous vous avons envoyé 50 pièces gratuites. Revenez et JOUEZ!",
    /* de */ "Wir haben Ihnen 50 Gratis-Münzen geschickt. Kommen Sie zurück und SPIELEN Sie!",
    /* es */ "Te enviamos 50 monedas gratis. ¡Vuelve y JUEGA!",
    /* pt */ "Enviamos 50 moedas grátis para você. Volte e JOGUE!",
    /* ru */ "Мы отправили вам 50 бесплатных монет. Возвращайтесь и ИГРАЙТЕ!",
    /* pl */ "Wysłaliśmy Ci 50 darmowych monet. Wróć i GRAJ!",
    /* it */ "Ti abbiamo inviato 50 monete gratis. Torna e GIOCA!",
    /* he */ "שלחנו לכם 50 מטבעות חינם. חזרו ושחקו!",
    /* ar */ "أرسلنا لك 50 عملة مجانية. عد والعب!",
    /* ja */ "無料コインを50枚プレゼントしました。戻ってきてプレイしよう！",
    /* id */ "Kami mengirimimu 50 koin gratis. Kembali dan MAIN!",
};

const T Languagecontroller::notification_onboarding_day1_title = {
    /* en */ "Ready, Set, Go!",
    /* fr */ "À vos marques, prêts, partez!",
    /* de */ "Auf die Plätze, fertig, los!",
    /* es */ "¡Preparados, listos, ya!",
    /* pt */ "Preparar, apontar, já!",
    /* ru */ "На старт, внимание, марш!",
    /* pl */ "Do startu, gotowi, start!",
    /* it */ "Pronti, partenza, via!",
    /* he */ "למקומות, היכון, צא!",
    /* ar */ "استعد، انطلق!",
    /* ja */ "位置について、よーい、ドン！",
    /* id */ "Bersedia, Siap, Mulai!",
};

const T Languagecontroller::notification_onboarding_day1_description = {
    /* en */ "We sent you 100 free coins! Don’t tell anyone :)",
    /* fr */ "Nous vous avons envoyé 100 pièces gratuites! Ne le dites à personne :)",
    /* de */ "Wir haben Ihnen 100 Gratis-Münzen geschickt! Verraten Sie es niemandem :)",
    /* es */ "¡Te enviamos 100 monedas gratis! No se lo digas a nadie :)",
    /* pt */ "Enviamos 100 moedas grátis para você! Não conte para ninguém :)",
    /* ru */ "Мы отправили вам 100 бесплатных монет! Никому не говорите :)",
    /* pl */ "Wysłaliśmy Ci 100 darmowych monet! Nie mów nikomu :)",
    /* it */ "Ti abbiamo inviato 100 monete gratis! Non dirlo a nessuno :)",
    /* he */ "שלחנו לכם 100 מטבעות חינם! אל תספרו לאף אחד :)",
    /* ar */ "أرسلنا لك 100 عملة مجانية! لا تخبر أحدًا :)",
    /* ja */ "無料コインを100枚プレゼントしました！誰にも言わないでね :)",
    /* id */ "Kami mengirimimu 100 koin gratis! Jangan bilang siapa-siapa :)",
};

const T Languagecontroller::notification_onboarding_day2_title = {
    /* en */ "🎁 Pick your rewards! 🎁",
    /* fr */ "🎁 Choisissez vos récompenses! 🎁",
    /* de */ "🎁 Holen Sie sich Ihre Belohnungen! 🎁",
    /* es */ "🎁 ¡Elige tus recompensas! 🎁",
    /* pt */ "🎁 Escolha suas recompensas! 🎁",
    /* ru */ "🎁 Заберите свои награды! 🎁",
    /* pl */ "🎁 Odbierz swoje nagrody! 🎁",
    /* it */ "🎁 Scegli i tuoi premi! 🎁",
    /* he */ "🎁 בחרו את הפרסים שלכם! 🎁",
    /* ar */ "🎁 اختر مكافآتك! 🎁",
    /* ja */ "🎁 報酬を受け取ろう！ 🎁",
    /* id */ "🎁 Pilih hadiahmu! 🎁",
};

const T Languagecontroller::notification_onboarding_day2_description = {
    /* en */ "We sent you 100 free coins. We are waiting for you! 🥺",
    /* fr */ "Nous vous avons envoyé 100 pièces gratuites. Nous vous attendons! 🥺",
    /* de */ "Wir haben Ihnen 100 Gratis-Münzen geschickt. Wir warten auf Sie! 🥺",
    /* es */ "Te enviamos 100 monedas gratis. ¡Te estamos esperando! 🥺",
    /* pt */ "Enviamos 100 moedas grátis para você. Estamos esperando por você! 🥺",
    /* ru */ "Мы отправили вам 100 бесплатных монет. Мы ждём вас! 🥺",
    /* pl */ "Wysłaliśmy Ci 100 darmowych monet. Czekamy na Ciebie! 🥺",
    /* it */ "Ti abbiamo inviato 100 monete gratis. Ti stiamo aspettando! 🥺",
    /* he */ "שלחנו לכם 100 מטבעות חינם. אנחנו מחכים לכם! 🥺",
    /* ar */ "أرسلنا لك 100 عملة مجانية. نحن في انتظارك! 🥺",
    /* ja */ "無料コインを100枚プレゼントしました。待っているよ！ 🥺",
    /* id */ "Kami mengirimimu 100 koin gratis. Kami menunggumu! 🥺",
};

const T Languagecontroller::notification_onboarding_day3_title = {
    /* en */ "Last chance to win",
    /* fr */ "Dernière chance de gagner",
    /* de */ "Letzte Chance zu gewinnen",
    /* es */ "Última oportunidad para ganar",
    /* pt */ "Última chance de ganhar",
    /* ru */ "Последний шанс выиграть",
    /* pl */ "Ostatnia szansa na wygraną",
    /* it */ "Ultima occasione per vincere",
    /* he */ "הזדמנות אחרונה לזכות",
    /* ar */ "الفرصة الأخيرة للفوز",
    /* ja */ "獲得のラストチャンス",
    /* id */ "Kesempatan terakhir untuk menang",
};

const T Languagecontroller::notification_onboarding_day3_description = {
    /* en */ "We sent you 150 free coins! Don’t tell your friends :)",
    /* fr */ "Nous vous avons envoyé 150 pièces gratuites! Ne le dites pas à vos amis :)",
    /* de */ "Wir haben Ihnen 150 Gratis-Münzen geschickt! Verraten Sie es nicht Ihren Freunden :)",
    /* es */ "¡Te enviamos 150 monedas gratis! No se lo digas a tus amigos :)",
    /* pt */ "Enviamos 150 moedas grátis para você! Não conte para seus amigos :)",
    /* ru */ "Мы отправили вам 150 бесплатных монет! Не говорите друзьям :)",
    /* pl */ "Wysłaliśmy Ci 150 darmowych monet! Nie mów znajomym :)",
    /* it */ "Ti abbiamo inviato 150 monete gratis! Non dirlo ai tuoi amici :)",
    /* he */ "שלחנו לכם 150 מטבעות חינם! אל תספרו לחברים :)",
    /* ar */ "أرسلنا لك 150 عملة مجانية! لا تخبر أصدقاءك :)",
    /* ja */ "無料コインを150枚プレゼントしました！友達には内緒だよ :)",
    /* id */ "Kami mengirimimu 150 koin gratis! Jangan bilang teman-temanmu :)",
};

const T Languagecontroller::notification_onboarding_new_levels_title = {
    /* en */ "Ready for it?",
    /* fr */ "Prêt à relever le défi?",
    /* de */ "Bereit dafür?",
    /* es */ "¿Estás listo?",
    /* pt */ "Está pronto?",
    /* ru */ "Готовы?",
    /* pl */ "Gotowi?",
    /* it */ "Sei pronto?",
    /* he */ "מוכנים?",
    /* ar */ "هل أنت مستعد؟",
    /* ja */ "準備はいい？",
    /* id */ "Siap untuk ini?",
};

const T Languagecontroller::notification_onboarding_new_levels_description = {
    /* en */ "New levels are waiting for you! Enjoy:)",
    /* fr */ "De nouveaux niveaux vous attendent! Amusez-vous bien :)",
    /* de */ "Neue Levels warten auf Sie! Viel Spaß :)",
    /* es */ "¡Nuevos niveles te esperan! Disfruta :)",
    /* pt */ "Novos níveis estão esperando por você! Divirta-se :)",
    /* ru */ "Вас ждут новые уровни! Приятной игры :)",
    /* pl */ "Nowe poziomy czekają na Ciebie! Miłej zabawy :)",
    /* it */ "Nuovi livelli ti aspettano! Buon divertimento :)",
    /* he */ "שלבים חדשים מחכים לכם! תהנו :)",
    /* ar */ "مستويات جديدة في انتظارك! استمتع :)",
    /* ja */ "新しいレベルが待っています！楽しんでね :)",
    /* id */ "Level baru menunggumu! Selamat bermain :)",
};

// ---- Cross promotion

const T Languagecontroller::cross_platform_icon = {
    /* en */ "NEW!",
    /* fr */ "NOUVEAU!",
    /* de */ "NEU!",
    /* es */ "¡NUEVO!",
    /* pt */ "NOVO!",
    /* ru */ "НОВИНКА!",
    /* pl */ "NOWOŚĆ!",
    /* it */ "NUOVO!",
    /* he */ "חדש!",
    /* ar */ "جديد!",
    /* ja */ "新着！",
    /* id */ "BARU!",
};

const T Languagecontroller::cross_platform_download = {
    /* en */ "INSTALL",
    /* fr */ "INSTALLER",
    /* de */ "INSTALLIEREN",
    /* es */ "INSTALAR",
    /* pt */ "INSTALAR",
    /* ru */ "УСТАНОВИТЬ",
    /* pl */ "ZAINSTALUJ",
    /* it */ "INSTALLA",
    /* he */ "התקנה",
    /* ar */ "تثبيت",
    /* ja */ "インストール",
    /* id */ "PASANG",
};

// ---- Leaderboard and player name

const T Languagecontroller::leaderboard_title = {
    /* en */ "LEADERBOARD",
    /* fr */ "CLASSEMENT",
    /* de */ "BESTENLISTE",
    /* es */ "CLASIFICACIÓN",
    /* pt */ "CLASSIFICAÇÃO",
    /* ru */ "ТАБЛИЦА ЛИДЕРОВ",
    /* pl */ "RANKING",
    /* it */ "CLASSIFICA",
    /* he */ "טבלת המובילים",
    /* ar */ "لوحة المتصدرين",
    /* ja */ "ランキング",
    /* id */ "PAPAN PERINGKAT",
};

const T Languagecontroller::leaderboard_global = {
    /* en */ "WORLD",
    /* fr */ "MONDE",
    /* de */ "WELT",
    /* es */ "MUNDO",
    /* pt */ "MUNDO",
    /* ru */ "МИР",
    /* pl */ "ŚWIAT",
    /* it */ "MONDO",
    /* he */ "עולם",
    /* ar */ "العالم",
    /* ja */ "世界",
    /* id */ "DUNIA",
};

const T Languagecontroller::leaderboard_local = {
    /* en */ "LOCAL",
    /* fr */ "LOCAL",
    /* de */ "LOKAL",
    /* es */ "LOCAL",
    /* pt */ "LOCAL",
    /* ru */ "СТРАНА",
    /* pl */ "KRAJ",
    /* it */ "LOCALE",
    /* he */ "מקומי",
    /* ar */ "محلي",
    /* ja */ "国内",
    /* id */ "LOKAL",
};

const T Languagecontroller::leaderboard_week = {
    /* en */ "WEEK",
    /* fr */ "SEMAINE",
    /* de */ "WOCHE",
    /* es */ "SEMANA",
    /* pt */ "SEMANA",
    /* ru */ "НЕДЕЛЯ",
    /* pl */ "TYDZIEŃ",
    /* it */ "SETTIMANA",
    /* he */ "שבוע",
    /* ar */ "الأسبوع",
    /* ja */ "週間",
    /* id */ "MINGGU",
};

const T Languagecontroller::leaderboard_month = {
    /* en */ "MONTH",
    /* fr */ "MOIS",
    /* de */ "MONAT",
    /* es */ "MES",
    /* pt */ "MÊS",
    /* ru */ "МЕСЯЦ",
    /* pl */ "MIESIĄC",
    /* it */ "MESE",
    /* he */ "חודש",
    /* ar */ "الشهر",
    /* ja */ "月間",
    /* id */ "BULAN",
};

const T Languagecontroller::leaderboard_alltime = {
    /* en */ "ALL-TIME",
    /* fr */ "TOUT TEMPS",
    /* de */ "GESAMT",
    /* es */ "HISTÓRICO",
    /* pt */ "GERAL",
    /* ru */ "ЗА ВСЁ ВРЕМЯ",
    /* pl */ "WSZECH CZASÓW",
    /* it */ "DI SEMPRE",
    /* he */ "כל הזמנים",
    /* ar */ "كل الأوقات",
    /* ja */ "総合",
    /* id */ "SEPANJANG MASA",
};

const T Languagecontroller::leaderboard_choose_name_title = {
    /* en */ "CHOOSE NAME",
    /* fr */ "CHOISISSEZ UN NOM",
    /* de */ "NAMEN WÄHLEN",
    /* es */ "ELIGE UN NOMBRE",
    /* pt */ "ESCOLHA UM NOME",
    /* ru */ "ВЫБЕРИТЕ ИМЯ",
    /* pl */ "WYBIERZ NAZWĘ",
    /* it */ "SCEGLI UN NOME",
    /* he */ "בחרו שם",
    /* ar */ "اختر اسمًا",
    /* ja */ "名前を決める",
    /* id */ "PILIH NAMA",
};

const T Languagecontroller::leaderboard_choose_name_description = {
    /* en */ "CHOOSE THE NAME YOU WANT OTHERS TO SEE",
    /* fr */ "CHOISISSEZ LE NOM QUE LES AUTRES VERRONT",
    /* de */ "WÄHLEN SIE DEN NAMEN, DEN ANDERE SEHEN SOLLEN",
    /* es */ "ELIGE EL NOMBRE QUE QUIERES QUE VEAN LOS DEMÁS",
    /* pt */ "ESCOLHA O NOME QUE OS OUTROS VERÃO",
    /* ru */ "ВЫБЕРИТЕ ИМЯ, КОТОРОЕ УВИДЯТ ДРУГИЕ",
    /* pl */ "WYBIERZ NAZWĘ, KTÓRĄ ZOBACZĄ INNI",
    /* it */ "SCEGLI IL NOME CHE VEDRANNO GLI ALTRI",
    /* he */ "בחרו את השם שאחרים יראו",
    /* ar */ "اختر الاسم الذي تريد أن يراه الآخرون",
    /* ja */ "他のプレイヤーに表示される名前を決めてください",
    /* id */ "PILIH NAMA YANG INGIN DILIHAT ORANG LAIN",
};

const T Languagecontroller::leaderboard_choose_name_placeholder = {
    /* en */ "ENTER NICKNAME...",
    /* fr */ "ENTREZ UN PSEUDO...",
    /* de */ "SPITZNAMEN EINGEBEN...",
    /* es */ "ESCRIBE TU APODO...",
    /* pt */ "DIGITE SEU APELIDO...",
    /* ru */ "ВВЕДИТЕ НИКНЕЙМ...",
    /* pl */ "WPISZ PSEUDONIM...",
    /* it */ "INSERISCI IL NICKNAME...",
    /* he */ "הזינו כינוי...",
    /* ar */ "أدخل اسمًا مستعارًا...",
    /* ja */ "ニックネームを入力...",
    /* id */ "MASUKKAN NAMA PANGGILAN...",
};

const T Languagecontroller::leaderboard_choose_name_button = {
    /* en */ "OK",
    /* fr */ "OK",
    /* de */ "OK",
    /* es */ "OK",
    /* pt */ "OK",
    /* ru */ "ОК",
    /* pl */ "OK",
    /* it */ "OK",
    /* he */ "אישור",
    /* ar */ "موافق",
    /* ja */ "OK",
    /* id */ "OK",
};

const T Languagecontroller::leaderboard_choose_name_note = {
    /* en */ "* YOU CAN CHANGE THIS NAME LATER",
    /* fr */ "* VOUS POURREZ CHANGER CE NOM PLUS TARD",
    /* de */ "* SIE KÖNNEN DIESEN NAMEN SPÄTER ÄNDERN",
    /* es */ "* PUEDES CAMBIAR ESTE NOMBRE MÁS TARDE",
    /* pt */ "* VOCÊ PODE MUDAR ESSE NOME DEPOIS",
    /* ru */ "* ВЫ СМОЖЕТЕ ИЗМЕНИТЬ ИМЯ ПОЗЖЕ",
    /* pl */ "* MOŻESZ ZMIENIĆ TĘ NAZWĘ PÓŹNIEJ",
    /* it */ "* PUOI CAMBIARE QUESTO NOME IN SEGUITO",
    /* he */ "* אפשר לשנות את השם הזה מאוחר יותר",
    /* ar */ "* يمكنك تغيير هذا الاسم لاحقًا",
    /* ja */ "* この名前は後で変更できます",
    /* id */ "* KAMU BISA MENGUBAH NAMA INI NANTI",
};

// ---- Champions quiz

const T Languagecontroller::champions_quiz_title = {
    /* en */ "CHAMPIONS QUIZ",
    /* fr */ "QUIZ DES CHAMPIONS",
    /* de */ "CHAMPIONS-QUIZ",
    /* es */ "QUIZ DE CAMPEONES",
    /* pt */ "QUIZ DOS CAMPEÕES",
    /* ru */ "ВИКТОРИНА ЧЕМПИОНОВ",
    /* pl */ "QUIZ MISTRZÓW",
    /* it */ "QUIZ DEI CAMPIONI",
    /* he */ "חידון האלופים",
    /* ar */ "مسابقة الأبطال",
    /* ja */ "チャンピオンクイズ",
    /* id */ "KUIS JUARA",
};

const T Languagecontroller::champions_quiz_locked_description = {
    /* en */ "ONCE YOU COLLECTED ENOUGH STARS, YOU GET TO ENTER THE CHAMPIONS QUIZ.",
    /* fr */ "UNE FOIS ASSEZ D'ÉTOILES COLLECTÉES, VOUS POURREZ ENTRER DANS LE QUIZ DES CHAMPIONS.",
    /* de */ "SOBALD SIE GENUG STERNE GESAMMELT HABEN, DÜRFEN SIE AM CHAMPIONS-QUIZ TEILNEHMEN.",
    /* es */ "CUANDO CONSIGAS SUFICIENTES ESTRELLAS, PODRÁS ENTRAR AL QUIZ DE CAMPEONES.",
    /* pt */ "QUANDO VOCÊ JUNTAR ESTRELAS SUFICIENTES, PODERÁ ENTRAR NO QUIZ DOS CAMPEÕES.",
    /* ru */ "СОБЕРИТЕ ДОСТАТОЧНО ЗВЁЗД, И ВЫ СМОЖЕТЕ ПРИНЯТЬ УЧАСТИЕ В ВИКТОРИНЕ ЧЕМПИОНОВ.",
    /* pl */ "GDY ZBIERZESZ WYSTARCZAJĄCO DUŻO GWIAZDEK, WEJDZIESZ DO QUIZU MISTRZÓW.",
    /* it */ "QUANDO AVRAI RACCOLTO ABBASTANZA STELLE, POTRAI ENTRARE NEL QUIZ DEI CAMPIONI.",
    /* he */ "ברגע שתאספו מספיק כוכבים, תוכלו להיכנס לחידון האלופים.",
    /* ar */ "عندما تجمع ما يكفي من النجوم، يمكنك دخول مسابقة الأبطال.",
    /* ja */ "星を十分に集めると、チャンピオンクイズに参加できます。",
    /* id */ "SETELAH MENGUMPULKAN CUKUP BINTANG, KAMU BISA MASUK KE KUIS JUARA.",
};

const T Languagecontroller::champions_quiz_locked_info = {
    /* en */ "COLLECT STARS TO UNLOCK CHAMPIONS QUIZ",
    /* fr */ "COLLECTEZ DES ÉTOILES POUR DÉBLOQUER LE QUIZ DES CHAMPIONS",
    /* de */ "SAMMELN SIE STERNE, UM DAS CHAMPIONS-QUIZ FREIZUSCHALTEN",
    /* es */ "CONSIGUE ESTRELLAS PARA DESBLOQUEAR EL QUIZ DE CAMPEONES",
    /* pt */ "JUNTE ESTRELAS PARA DESBLOQUEAR O QUIZ DOS CAMPEÕES",
    /* ru */ "СОБИРАЙТЕ ЗВЁЗДЫ, ЧТОБЫ ОТКРЫТЬ ВИКТОРИНУ ЧЕМПИОНОВ",
    /* pl */ "ZBIERAJ GWIAZDKI, ABY ODBLOKOWAĆ QUIZ MISTRZÓW",
    /* it */ "RACCOGLI STELLE PER SBLOCCARE IL QUIZ DEI CAMPIONI",
    /* he */ "אספו כוכבים כדי לפתוח את חידון האלופים",
    /* ar */ "اجمع النجوم لفتح مسابقة الأبطال",
    /* ja */ "星を集めてチャンピオンクイズを解除しよう",
    /* id */ "KUMPULKAN BINTANG UNTUK MEMBUKA KUIS JUARA",
};

const T Languagecontroller::champions_quiz_locked_button = {
    /* en */ "KEEP PLAYING",
    /* fr */ "CONTINUER À JOUER",
    /* de */ "WEITERSPIELEN",
    /* es */ "SEGUIR JUGANDO",
    /* pt */ "CONTINUAR JOGANDO",
    /* ru */ "ПРОДОЛЖИТЬ ИГРУ",
    /* pl */ "GRAJ DALEJ",
    /* it */ "CONTINUA A GIOCARE",
    /* he */ "המשיכו לשחק",
    /* ar */ "تابع اللعب",
    /* ja */ "プレイを続ける",
    /* id */ "TERUS BERMAIN",
};

const T Languagecontroller::champions_quiz_congratulations = {
    /* en */ "CONGRATULATIONS!",
    /* fr */ "FÉLICITATIONS!",
    /* de */ "HERZLICHEN GLÜCKWUNSCH!",
    /* es */ "¡FELICIDADES!",
    /* pt */ "PARABÉNS!",
    /* ru */ "ПОЗДРАВЛЯЕМ!",
    /* pl */ "GRATULACJE!",
    /* it */ "CONGRATULAZIONI!",
    /* he */ "כל הכבוד!",
    /* ar */ "تهانينا!",
    /* ja */ "おめでとうございます！",
    /* id */ "SELAMAT!",
};

// {0} is the number of questions a day.
const T Languagecontroller::champions_quiz_unlock_description = {
    /* en */ "YOU CAN NOW ENTER THE CHAMPIONS QUIZ! \nPLAY {0} MYSTERY QUESTIONS A DAY!",
    /* fr */ "VOUS POUVEZ MAINTENANT ENTRER DANS LE QUIZ DES CHAMPIONS! \nJOUEZ À {0} QUESTIONS MYSTÈRES PAR JOUR!",
    /* de */ "SIE KÖNNEN JETZT AM CHAMPIONS-QUIZ TEILNEHMEN! \nSPIELEN SIE {0} GEHEIME FRAGEN AM TAG!",
    /* es */ "¡YA PUEDES ENTRAR AL QUIZ DE CAMPEONES! \n¡JUEGA {0} PREGUNTAS MISTERIOSAS AL DÍA!",
    /* pt */ "AGORA VOCÊ PODE ENTRAR NO QUIZ DOS CAMPEÕES! \nJOGUE {0} PERGUNTAS MISTERIOSAS POR DIA!",
    /* ru */ "ТЕПЕРЬ ВЫ МОЖЕТЕ УЧАСТВОВАТЬ В ВИКТОРИНЕ ЧЕМПИОНОВ! \nОТВЕЧАЙТЕ НА {0} ТАИНСТВЕННЫХ ВОПРОСОВ В ДЕНЬ!",
    /* pl */ "MOŻESZ JUŻ WEJŚĆ DO QUIZU MISTRZÓW! \nODPOWIADAJ NA {0} TAJEMNICZYCH PYTAŃ DZIENNIE!",
    /* it */ "ORA PUOI ENTRARE NEL QUIZ DEI CAMPIONI! \nGIOCA {0} DOMANDE MISTERIOSE AL GIORNO!",
    /* he */ "עכשיו אפשר להיכנס לחידון האלופים! \nנחשו {0} שאלות מסתוריות בכל יום!",
    /* ar */ "يمكنك الآن دخول مسابقة الأبطال! \nالعب {0} أسئلة غامضة يوميًا!",
    /* ja */ "チャンピオンクイズに参加できるようになりました！ \n1日{0}問のミステリー問題に挑戦しよう！",
    /* id */ "KAMU SEKARANG BISA MASUK KE KUIS JUARA! \nMAINKAN {0} PERTANYAAN MISTERI SETIAP HARI!",
};

const T Languagecontroller::champions_quiz_unlock_enter = {
    /* en */ "ENTER",
    /* fr */ "ENTRER",
    /* de */ "TEILNEHMEN",
    /* es */ "ENTRAR",
    /* pt */ "ENTRAR",
    /* ru */ "ВОЙТИ",
    /* pl */ "WEJDŹ",
    /* it */ "ENTRA",
    /* he */ "כניסה",
    /* ar */ "دخول",
    /* ja */ "参加する",
    /* id */ "MASUK",
};

const T Languagecontroller::champions_quiz_are_you_sure_title = {
    /* en */ "ARE YOU SURE?",
    /* fr */ "ÊTES-VOUS SÛR?",
    /* de */ "SIND SIE SICHER?",
    /* es */ "¿ESTÁS SEGURO?",
    /* pt */ "TEM CERTEZA?",
    /* ru */ "ВЫ УВЕРЕНЫ?",
    /* pl */ "CZY NA PEWNO?",
    /* it */ "SEI SICURO?",
    /* he */ "בטוחים?",
    /* ar */ "هل أنت متأكد؟",
    /* ja */ "本当によろしいですか？",
    /* id */ "APAKAH KAMU YAKIN?",
};

const T Languagecontroller::champions_quiz_are_you_sure_subtitle = {
    /* en */ "YOU WILL LOSE 1 LIFE",
    /* fr */ "VOUS PERDREZ 1 VIE",
    /* de */ "SIE VERLIEREN 1 LEBEN",
    /* es */ "PERDERÁS 1 VIDA",
    /* pt */ "VOCÊ PERDERÁ 1 VIDA",
    /* ru */ "ВЫ ПОТЕРЯЕТЕ 1 ЖИЗНЬ",
    /* pl */ "STRACISZ 1 ŻYCIE",
    /* it */ "PERDERAI 1 VITA",
    /* he */ "תאבדו לב אחד",
    /* ar */ "ستخسر حياة واحدة",
    /* ja */ "ライフを1つ失います",
    /* id */ "KAMU AKAN KEHILANGAN 1 NYAWA",
};

const T Languagecontroller::champions_quiz_are_you_sure_button = {
    /* en */ "QUIT",
    /* fr */ "QUITTER",
    /* de */ "BEENDEN",
    /* es */ "SALIR",
    /* pt */ "SAIR",
    /* ru */ "ВЫЙТИ",
    /* pl */ "WYJDŹ",
    /* it */ "ESCI",
    /* he */ "יציאה",
    /* ar */ "خروج",
    /* ja */ "やめる",
    /* id */ "KELUAR",
};

const T Languagecontroller::champions_quiz_complete_description = {
    /* en */ "YOU FINISHED ALL THE QUESTIONS! COME BACK TOMORROW ",
    /* fr */ "VOUS AVEZ TERMINÉ TOUTES LES QUESTIONS! REVENEZ DEMAIN ",
    /* de */ "SIE HABEN ALLE FRAGEN BEANTWORTET! KOMMEN SIE MORGEN WIEDER ",
    /* es */ "¡TERMINASTE TODAS LAS PREGUNTAS! VUELVE MAÑANA ",
    /* pt */ "VOCÊ TERMINOU TODAS AS PERGUNTAS! VOLTE AMANHÃ ",
    /* ru */ "ВЫ ОТВЕТИЛИ НА ВСЕ ВОПРОСЫ! ВОЗВРАЩАЙТЕСЬ ЗАВТРА ",
    /* pl */ "WSZYSTKIE PYTANIA ZA TOBĄ! WRÓĆ JUTRO ",
    /* it */ "HAI FINITO TUTTE LE DOMANDE! TORNA DOMANI ",
    /* he */ "סיימתם את כל השאלות! חזרו מחר ",
    /* ar */ "لقد أنهيت جميع الأسئلة! عد غدًا ",
    /* ja */ "すべての問題を終えました！また明日来てね ",
    /* id */ "KAMU SUDAH MENYELESAIKAN SEMUA PERTANYAAN! KEMBALI LAGI BESOK ",
};

// {0} is the number of extra questions.
const T Languagecontroller::champions_quiz_complete_info = {
    /* en */ "PLAY {0} MORE QUESTIONS TODAY!",
    /* fr */ "JOUEZ {0} AUTRES QUESTIONS AUJOURD'HUI!",
    /* de */ "SPIELEN SIE NOCH HEUTE {0} WEITERE FRAGEN!",
    /* es */ "¡JUEGA {0} PREGUNTAS MÁS HOY!",
    /* pt */ "JOGUE MAIS {0} PERGUNTAS HOJE!",
    /* ru */ "ИГРАЙТЕ ЕЩЕ {0} ВОПРОСОВ СЕГОДНЯ!",
    /* pl */ "ZAGRAJ W {0} KOLEJNYCH PYTAŃ JUŻ DZIŚ!",
    /* it */ "FAI ALTRE {0} DOMANDE OGGI!",
    /* he */ "נחשו {0} שאלות נוספות היום!",
    /* ar */ "العب {0} أسئلة أخرى اليوم!",
    /* ja */ "今日はさらに{0}の質問をしてください！",
    /* id */ "MAINKAN {0} PERTANYAAN LAGI HARI INI!",
};

const T Languagecontroller::champions_quiz_complete_or_watch_video = {
    /* en */ "OR PLAY 1 MORE",
    /* fr */ "OU JOUEZ-EN 1 DE PLUS",
    /* de */ "ODER SPIELEN SIE 1 WEITERE",
    /* es */ "O JUEGA 1 MÁS",
    /* pt */ "OU JOGUE MAIS 1",
    /* ru */ "ИЛИ СЫГРАЙТЕ ЕЩЁ 1",
    /* pl */ "LUB ZAGRAJ JESZCZE 1",
    /* it */ "OPPURE GIOCANE 1 IN PIÙ",
    /* he */ "או שחקו עוד אחת",
    /* ar */ "أو العب سؤالًا آخر",
    /* ja */ "または、もう1問プレイ",
    /* id */ "ATAU MAINKAN 1 LAGI",
};

const T Languagecontroller::luckyspin_wheel_title = {
    /* en */ "LUCKY WHEEL",
    /* fr */ "ROUE DE LA CHANCE",
    /* de */ "GLÜCKSRAD",
    /* es */ "RULETA DE LA SUERTE",
    /* pt */ "ROLETA DA SORTE",
    /* ru */ "КОЛЕСО УДАЧИ",
    /* pl */ "KOŁO FORTUNY",
    /* it */ "RUOTA DELLA FORTUNA",
    /* he */ "גלגל המזל",
    /* ar */ "عجلة الحظ",
    /* ja */ "ラッキーホイール",
    /* id */ "RODA KEBERUNTUNGAN",
};

// ---- Kept for screens the game does not show

const T Languagecontroller::gameplay_progress = {
    /* en */ "PROGRESS",
    /* fr */ "PROGRESSION",
    /* de */ "FORTSCHRITT",
    /* es */ "PROGRESO",
    /* pt */ "PROGRESSO",
    /* ru */ "ПРОГРЕСС",
    /* pl */ "POSTĘP",
    /* it */ "PROGRESSI",
    /* he */ "התקדמות",
    /* ar */ "التقدم",
    /* ja */ "進行状況",
    /* id */ "KEMAJUAN",
};

const T Languagecontroller::select_difficulty_title = {
    /* en */ "SELECT DIFFICULTY",
    /* fr */ "CHOISISSEZ LA DIFFICULTÉ",
    /* de */ "SCHWIERIGKEIT WÄHLEN",
    /* es */ "ELIGE LA DIFICULTAD",
    /* pt */ "ESCOLHA A DIFICULDADE",
    /* ru */ "ВЫБЕРИТЕ СЛОЖНОСТЬ",
    /* pl */ "WYBIERZ POZIOM TRUDNOŚCI",
    /* it */ "SCEGLI LA DIFFICOLTÀ",
    /* he */ "בחרו רמת קושי",
    /* ar */ "اختر مستوى الصعوبة",
    /* ja */ "難易度を選択",
    /* id */ "PILIH TINGKAT KESULITAN",
};

const T Languagecontroller::select_difficulty_reward = {
    /* en */ "REWARD",
    /* fr */ "RÉCOMPENSE",
    /* de */ "BELOHNUNG",
    /* es */ "RECOMPENSA",
    /* pt */ "RECOMPENSA",
    /* ru */ "НАГРАДА",
    /* pl */ "NAGRODA",
    /* it */ "PREMIO",
    /* he */ "פרס",
    /* ar */ "المكافأة",
    /* ja */ "報酬",
    /* id */ "HADIAH",
};

const T Languagecontroller::select_difficulty_pieces = {
    /* en */ "PIECES",
    /* fr */ "MORCEAUX",
    /* de */ "TEILE",
    /* es */ "PIEZAS",
    /* pt */ "PEÇAS",
    /* ru */ "ЧАСТИ",
    /* pl */ "ELEMENTY",
    /* it */ "PEZZI",
    /* he */ "חלקים",
    /* ar */ "القطع",
    /* ja */ "ピース",
    /* id */ "KEPINGAN",
};

const T Languagecontroller::select_difficulty_start = {
    /* en */ "START",
    /* fr */ "COMMENCER",
    /* de */ "STARTEN",
    /* es */ "EMPEZAR",
    /* pt */ "COMEÇAR",
    /* ru */ "НАЧАТЬ",
    /* pl */ "START",
    /* it */ "INIZIA",
    /* he */ "התחלה",
    /* ar */ "ابدأ",
    /* ja */ "スタート",
    /* id */ "MULAI",
};

const T Languagecontroller::welcome_back_title = {
    /* en */ "WELCOME BACK!",
    /* fr */ "BON RETOUR!",
    /* de */ "WILLKOMMEN ZURÜCK!",
    /* es */ "¡BIENVENIDO DE NUEVO!",
    /* pt */ "BEM-VINDO DE VOLTA!",
    /* ru */ "С ВОЗВРАЩЕНИЕМ!",
    /* pl */ "WITAJ PONOWNIE!",
    /* it */ "BENTORNATO!",
    /* he */ "ברוכים השבים!",
    /* ar */ "مرحبًا بعودتك!",
    /* ja */ "おかえりなさい！",
    /* id */ "SELAMAT DATANG KEMBALI!",
};

const T Languagecontroller::welcome_back_start_over = {
    /* en */ "START OVER",
    /* fr */ "RECOMMENCER",
    /* de */ "NEU BEGINNEN",
    /* es */ "EMPEZAR DE NUEVO",
    /* pt */ "RECOMEÇAR",
    /* ru */ "НАЧАТЬ ЗАНОВО",
    /* pl */ "ZACZNIJ OD NOWA",
    /* it */ "RICOMINCIA",
    /* he */ "התחלה מחדש",
    /* ar */ "البدء من جديد",
    /* ja */ "最初からやり直す",
    /* id */ "MULAI ULANG",
};

const T Languagecontroller::start_over_description = {
    /* en */ "ARE YOU SURE YOU WANT TO START OVER?",
    /* fr */ "VOULEZ-VOUS VRAIMENT RECOMMENCER?",
    /* de */ "MÖCHTEN SIE WIRKLICH NEU BEGINNEN?",
    /* es */ "¿SEGURO QUE QUIERES EMPEZAR DE NUEVO?",
    /* pt */ "TEM CERTEZA DE QUE QUER RECOMEÇAR?",
    /* ru */ "ВЫ УВЕРЕНЫ, ЧТО ХОТИТЕ НАЧАТЬ ЗАНОВО?",
    /* pl */ "CZY NA PEWNO CHCESZ ZACZĄĆ OD NOWA?",
    /* it */ "SEI SICURO DI VOLER RICOMINCIARE?",
    /* he */ "האם אתם בטוחים שברצונכם להתחיל מחדש?",
    /* ar */ "هل أنت متأكد أنك تريد البدء من جديد؟",
    /* ja */ "本当に最初からやり直しますか？",
    /* id */ "APAKAH KAMU YAKIN INGIN MULAI ULANG?",
};

const T Languagecontroller::fail_tutorial = {
    /* en */ "NO MORE LIVES, PLAY OTHER LEVELS NOW",
    /* fr */ "PLUS DE VIES, JOUEZ À D'AUTRES NIVEAUX",
    /* de */ "KEINE LEBEN MEHR, SPIELEN SIE JETZT ANDERE LEVELS",
    /* es */ "SIN VIDAS, JUEGA OTROS NIVELES AHORA",
    /* pt */ "SEM VIDAS, JOGUE OUTROS NÍVEIS AGORA",
    /* ru */ "ЖИЗНИ ЗАКОНЧИЛИСЬ, СЫГРАЙТЕ В ДРУГИЕ УРОВНИ",
    /* pl */ "BRAK ŻYĆ, ZAGRAJ TERAZ W INNE POZIOMY",
    /* it */ "VITE FINITE, GIOCA ALTRI LIVELLI ORA",
    /* he */ "נגמרו החיים, שחקו עכשיו בשלבים אחרים",
    /* ar */ "لا مزيد من الأرواح، العب مستويات أخرى الآن",
    /* ja */ "ライフがありません。他のレベルをプレイしよう",
    /* id */ "NYAWA HABIS, MAINKAN LEVEL LAIN SEKARANG",
};

const T Languagecontroller::ad_stand_in_rewarded_title = {
    /* en */ "REWARDED VIDEO",
    /* fr */ "VIDÉO RÉCOMPENSÉE",
    /* de */ "BELOHNUNGSVIDEO",
    /* es */ "VÍDEO CON RECOMPENSA",
    /* pt */ "VÍDEO PREMIADO",
    /* ru */ "ВИДЕО С НАГРАДОЙ",
    /* pl */ "WIDEO Z NAGRODĄ",
    /* it */ "VIDEO CON PREMIO",
    /* he */ "סרטון עם פרס",
    /* ar */ "فيديو بمكافأة",
    /* ja */ "報酬付き動画",
    /* id */ "VIDEO BERHADIAH",
};

const T Languagecontroller::ad_stand_in_advert_title = {
    /* en */ "ADVERT",
    /* fr */ "PUBLICITÉ",
    /* de */ "WERBUNG",
    /* es */ "ANUNCIO",
    /* pt */ "ANÚNCIO",
    /* ru */ "РЕКЛАМА",
    /* pl */ "REKLAMA",
    /* it */ "PUBBLICITÀ",
    /* he */ "פרסומת",
    /* ar */ "إعلان",
    /* ja */ "広告",
    /* id */ "IKLAN",
};

const T Languagecontroller::ad_stand_in_rewarded_note = {
    /* en */ "Watch to the end to get your reward",
    /* fr */ "Regardez jusqu'au bout pour obtenir votre récompense",
    /* de */ "Bis zum Ende ansehen, um die Belohnung zu erhalten",
    /* es */ "Mírala hasta el final para obtener tu recompensa",
    /* pt */ "Assista até o fim para ganhar sua recompensa",
    /* ru */ "Досмотрите до конца, чтобы получить награду",
    /* pl */ "Obejrzyj do końca, aby otrzymać nagrodę",
    /* it */ "Guarda fino alla fine per ottenere il premio",
    /* he */ "צפו עד הסוף כדי לקבל את הפרס",
    /* ar */ "شاهد حتى النهاية لتحصل على مكافأتك",
    /* ja */ "最後まで見ると報酬がもらえます",
    /* id */ "Tonton sampai selesai untuk mendapatkan hadiahmu",
};

const T Languagecontroller::ad_stand_in_advert_note = {
    /* en */ "The advert ends when you close it",
    /* fr */ "La publicité se termine quand vous la fermez",
    /* de */ "Die Werbung endet, wenn du sie schließt",
    /* es */ "El anuncio termina cuando lo cierras",
    /* pt */ "O anúncio termina quando você o fecha",
    /* ru */ "Реклама закончится, когда вы её закроете",
    /* pl */ "Reklama kończy się, gdy ją zamkniesz",
    /* it */ "La pubblicità finisce quando la chiudi",
    /* he */ "הפרסומת נגמרת כשסוגרים אותה",
    /* ar */ "ينتهي الإعلان عندما تغلقه",
    /* ja */ "閉じると広告は終わります",
    /* id */ "Iklan berakhir saat kamu menutupnya",
};

// ---- Settings switches, follow cards and video offers ----

// The colour-blind switch of settings.
const T Languagecontroller::settings_color_blind = {
    /* en */ "COLOR-BLIND COLORS",
    /* fr */ "COULEURS DALTONIENS",
    /* de */ "FARBENBLIND-FARBEN",
    /* es */ "COLORES PARA DALTÓNICOS",
    /* pt */ "CORES PARA DALTÔNICOS",
    /* ru */ "ЦВЕТА ДЛЯ ДАЛЬТОНИКОВ",
    /* pl */ "KOLORY DLA DALTONISTÓW",
    /* it */ "COLORI PER DALTONICI",
    /* he */ "צבעים לעיוורי צבעים",
    /* ar */ "ألوان لعمى الألوان",
    /* ja */ "色覚サポート",
    /* id */ "WARNA BUTA WARNA",
};

const T Languagecontroller::settings_reduced_motion = {
    /* en */ "REDUCED MOTION",
    /* fr */ "MOUVEMENTS RÉDUITS",
    /* de */ "WENIGER BEWEGUNG",
    /* es */ "MOVIMIENTO REDUCIDO",
    /* pt */ "MOVIMENTO REDUZIDO",
    /* ru */ "МЕНЬШЕ ДВИЖЕНИЯ",
    /* pl */ "OGRANICZ RUCH",
    /* it */ "MOVIMENTO RIDOTTO",
    /* he */ "הפחתת תנועה",
    /* ar */ "تقليل الحركة",
    /* ja */ "動きを減らす",
    /* id */ "KURANGI GERAKAN",
};

const T Languagecontroller::settings_big_text = {
    /* en */ "BIGGER TEXT",
    /* fr */ "TEXTE PLUS GRAND",
    /* de */ "GRÖSSERER TEXT",
    /* es */ "TEXTO MÁS GRANDE",
    /* pt */ "TEXTO MAIOR",
    /* ru */ "КРУПНЫЙ ТЕКСТ",
    /* pl */ "WIĘKSZY TEKST",
    /* it */ "TESTO PIÙ GRANDE",
    /* he */ "טקסט גדול יותר",
    /* ar */ "نص أكبر",
    /* ja */ "文字を大きく",
    /* id */ "TEKS LEBIH BESAR",
};

const T Languagecontroller::settings_share_usage = {
    /* en */ "Share anonymous usage data",
    /* fr */ "Partager des données d'utilisation anonymes",
    /* de */ "Anonyme Nutzungsdaten teilen",
    /* es */ "Compartir datos de uso anónimos",
    /* pt */ "Compartilhar dados de uso anônimos",
    /* ru */ "Отправлять анонимные данные об использовании",
    /* pl */ "Udostępniaj anonimowe dane o użyciu",
    /* it */ "Condividi dati di utilizzo anonimi",
    /* he */ "שיתוף נתוני שימוש אנונימיים",
    /* ar */ "مشاركة بيانات الاستخدام المجهولة",
    /* ja */ "匿名の利用データを送信",
    /* id */ "Bagikan data penggunaan anonim",
};

// Shown when the version text copied the install's id.
const T Languagecontroller::settings_copied = {
    /* en */ "COPIED",
    /* fr */ "COPIÉ",
    /* de */ "KOPIERT",
    /* es */ "COPIADO",
    /* pt */ "COPIADO",
    /* ru */ "СКОПИРОВАНО",
    /* pl */ "SKOPIOWANO",
    /* it */ "COPIATO",
    /* he */ "הועתק",
    /* ar */ "تم النسخ",
    /* ja */ "コピーしました",
    /* id */ "DISALIN",
};

// The coin panel's follow cards, under neutral names of the kinds of page.
const T Languagecontroller::store_follow_community = {
    /* en */ "COMMUNITY PAGE",
    /* fr */ "PAGE COMMUNAUTÉ",
    /* de */ "COMMUNITY-SEITE",
    /* es */ "PÁGINA DE LA COMUNIDAD",
    /* pt */ "PÁGINA DA COMUNIDADE",
    /* ru */ "СТРАНИЦА СООБЩЕСТВА",
    /* pl */ "STRONA SPOŁECZNOŚCI",
    /* it */ "PAGINA DELLA COMMUNITY",
    /* he */ "עמוד הקהילה",
    /* ar */ "صفحة المجتمع",
    /* ja */ "コミュニティページ",
    /* id */ "HALAMAN KOMUNITAS",
};

const T Languagecontroller::store_follow_photos = {
    /* en */ "PHOTO PAGE",
    /* fr */ "PAGE PHOTOS",
    /* de */ "FOTO-SEITE",
    /* es */ "PÁGINA DE FOTOS",
    /* pt */ "PÁGINA DE FOTOS",
    /* ru */ "СТРАНИЦА С ФОТО",
    /* pl */ "STRONA ZE ZDJĘCIAMI",
    /* it */ "PAGINA FOTO",
    /* he */ "עמוד התמונות",
    /* ar */ "صفحة الصور",
    /* ja */ "フォトページ",
    /* id */ "HALAMAN FOTO",
};

const T Languagecontroller::store_follow_short_videos = {
    /* en */ "SHORT VIDEOS",
    /* fr */ "VIDÉOS COURTES",
    /* de */ "KURZVIDEOS",
    /* es */ "VIDEOS CORTOS",
    /* pt */ "VÍDEOS CURTOS",
    /* ru */ "КОРОТКИЕ ВИДЕО",
    /* pl */ "KRÓTKIE FILMY",
    /* it */ "VIDEO BREVI",
    /* he */ "סרטונים קצרים",
    /* ar */ "مقاطع قصيرة",
    /* ja */ "ショート動画",
    /* id */ "VIDEO PENDEK",
};

const T Languagecontroller::store_follow_channel = {
    /* en */ "VIDEO CHANNEL",
    /* fr */ "CHAÎNE VIDÉO",
    /* de */ "VIDEOKANAL",
    /* es */ "CANAL DE VIDEOS",
    /* pt */ "CANAL DE VÍDEOS",
    /* ru */ "ВИДЕОКАНАЛ",
    /* pl */ "KANAŁ WIDEO",
    /* it */ "CANALE VIDEO",
    /* he */ "ערוץ הווידאו",
    /* ar */ "قناة الفيديو",
    /* ja */ "動画チャンネル",
    /* id */ "KANAL VIDEO",
};

const T Languagecontroller::store_follow_button = {
    /* en */ "FOLLOW",
    /* fr */ "SUIVRE",
    /* de */ "FOLGEN",
    /* es */ "SEGUIR",
    /* pt */ "SEGUIR",
    /* ru */ "ПОДПИСАТЬСЯ",
    /* pl */ "OBSERWUJ",
    /* it */ "SEGUI",
    /* he */ "עקבו",
    /* ar */ "تابع",
    /* ja */ "フォロー",
    /* id */ "IKUTI",
};

// Above the countdown to the next day's video offers.
const T Languagecontroller::watch_video_new_offers_in = {
    /* en */ "NEW OFFERS IN:",
    /* fr */ "NOUVELLES OFFRES DANS :",
    /* de */ "NEUE ANGEBOTE IN:",
    /* es */ "NUEVAS OFERTAS EN:",
    /* pt */ "NOVAS OFERTAS EM:",
    /* ru */ "НОВЫЕ ПРЕДЛОЖЕНИЯ ЧЕРЕЗ:",
    /* pl */ "NOWE OFERTY ZA:",
    /* it */ "NUOVE OFFERTE TRA:",
    /* he */ "מבצעים חדשים בעוד:",
    /* ar */ "عروض جديدة خلال:",
    /* ja */ "次のオファーまで：",
    /* id */ "PENAWARAN BARU DALAM:",
};

const T Languagecontroller::save_failed_notice = {
    /* en */ "PROGRESS COULD NOT BE SAVED",
    /* fr */ "LA PROGRESSION N'A PAS PU ÊTRE ENREGISTRÉE",
    /* de */ "DER FORTSCHRITT KONNTE NICHT GESPEICHERT WERDEN",
    /* es */ "NO SE PUDO GUARDAR EL PROGRESO",
    /* pt */ "NÃO FOI POSSÍVEL SALVAR O PROGRESSO",
    /* ru */ "НЕ УДАЛОСЬ СОХРАНИТЬ ПРОГРЕСС",
    /* pl */ "NIE UDAŁO SIĘ ZAPISAĆ POSTĘPÓW",
    /* it */ "IMPOSSIBILE SALVARE I PROGRESSI",
    /* he */ "לא ניתן היה לשמור את ההתקדמות",
    /* ar */ "تعذر حفظ التقدم",
    /* ja */ "進行状況を保存できませんでした",
    /* id */ "PROGRES TIDAK DAPAT DISIMPAN",
};

const T Languagecontroller::share_copied_notice = {
    /* en */ "COPIED TO THE CLIPBOARD",
    /* fr */ "COPIÉ DANS LE PRESSE-PAPIERS",
    /* de */ "IN DIE ZWISCHENABLAGE KOPIERT",
    /* es */ "COPIADO AL PORTAPAPELES",
    /* pt */ "COPIADO PARA A ÁREA DE TRANSFERÊNCIA",
    /* ru */ "СКОПИРОВАНО В БУФЕР ОБМЕНА",
    /* pl */ "SKOPIOWANO DO SCHOWKA",
    /* it */ "COPIATO NEGLI APPUNTI",
    /* he */ "הועתק ללוח",
    /* ar */ "تم النسخ إلى الحافظة",
    /* ja */ "クリップボードにコピーしました",
    /* id */ "DISALIN KE PAPAN KLIP",
};

// At the first main scene of a run whose save could not be read at all.
const T Languagecontroller::save_lost_notice = {
    /* en */ "YOUR SAVED PROGRESS COULD NOT BE READ: COINS AND LEVELS START AFRESH",
    /* fr */ "VOTRE PROGRESSION N'A PAS PU ÊTRE LUE : PIÈCES ET NIVEAUX REPARTENT DE ZÉRO",
    /* de */ "DEIN SPIELSTAND KONNTE NICHT GELESEN WERDEN: MÜNZEN UND LEVEL BEGINNEN NEU",
    /* es */ "NO SE PUDO LEER TU PROGRESO: LAS MONEDAS Y LOS NIVELES EMPIEZAN DE NUEVO",
    /* pt */ "NÃO FOI POSSÍVEL LER O SEU PROGRESSO: MOEDAS E NÍVEIS RECOMEÇAM DO ZERO",
    /* ru */ "НЕ УДАЛОСЬ ПРОЧИТАТЬ СОХРАНЁННЫЙ ПРОГРЕСС: МОНЕТЫ И УРОВНИ НАЧИНАЮТСЯ ЗАНОВО",
    /* pl */ "NIE UDAŁO SIĘ ODCZYTAĆ ZAPISANYCH POSTĘPÓW: MONETY I POZIOMY ZACZYNAJĄ SIĘ OD NOWA",
    /* it */ "IMPOSSIBILE LEGGERE I PROGRESSI SALVATI: MONETE E LIVELLI RIPARTONO DA ZERO",
    /* he */ "לא ניתן היה לקרוא את ההתקדמות השמורה: המטבעות והשלבים מתחילים מחדש",
    /* ar */ "تعذرت قراءة التقدم المحفوظ: تبدأ العملات والمراحل من جديد",
    /* ja */ "保存された進行状況を読み込めませんでした。コインとレベルは最初からになります",
    /* id */ "PROGRES YANG TERSIMPAN TIDAK DAPAT DIBACA: KOIN DAN LEVEL DIMULAI DARI AWAL",
};

// The same, when only the levels' progress was lost.
const T Languagecontroller::save_levels_lost_notice = {
    /* en */ "YOUR LEVEL PROGRESS COULD NOT BE READ AND STARTS AFRESH; YOUR COINS WERE KEPT",
    /* fr */ "LA PROGRESSION DES NIVEAUX N'A PAS PU ÊTRE LUE ET REPART DE ZÉRO ; VOS PIÈCES SONT CONSERVÉES",
    /* de */ "DEIN LEVELFORTSCHRITT KONNTE NICHT GELESEN WERDEN UND BEGINNT NEU; DEINE MÜNZEN BLEIBEN",
    /* es */ "NO SE PUDO LEER EL PROGRESO DE LOS NIVELES Y EMPIEZA DE NUEVO; TUS MONEDAS SE CONSERVAN",
    /* pt */ "NÃO FOI POSSÍVEL LER O PROGRESSO DOS NÍVEIS, QUE RECOMEÇA DO ZERO; AS SUAS MOEDAS FORAM MANTIDAS",
    /* ru */ "НЕ УДАЛОСЬ ПРОЧИТАТЬ ПРОГРЕСС УРОВНЕЙ, ОН НАЧИНАЕТСЯ ЗАНОВО; МОНЕТЫ СОХРАНЕНЫ",
    /* pl */ "NIE UDAŁO SIĘ ODCZYTAĆ POSTĘPÓW W POZIOMACH, ZACZYNAJĄ SIĘ OD NOWA; MONETY ZACHOWANO",
    /* it */ "IMPOSSIBILE LEGGERE I PROGRESSI DEI LIVELLI, CHE RIPARTONO DA ZERO; LE MONETE SONO STATE CONSERVATE",
    /* he */ "לא ניתן היה לקרוא את ההתקדמות בשלבים והיא מתחילה מחדש; המטבעות שלך נשמרו",
    /* ar */ "تعذرت قراءة تقدم المراحل فبدأ من جديد؛ احتُفظ بعملاتك",
    /* ja */ "レベルの進行状況を読み込めず、最初からになります。コインはそのままです",
    /* id */ "PROGRES LEVEL TIDAK DAPAT DIBACA DAN DIMULAI DARI AWAL; KOINMU TETAP ADA",
};

// The same, when only the pending reminders were lost.
const T Languagecontroller::save_reminders_lost_notice = {
    /* en */ "YOUR PENDING REMINDERS COULD NOT BE READ AND WERE CLEARED",
    /* fr */ "VOS RAPPELS EN ATTENTE N'ONT PAS PU ÊTRE LUS ET ONT ÉTÉ EFFACÉS",
    /* de */ "DEINE AUSSTEHENDEN ERINNERUNGEN KONNTEN NICHT GELESEN WERDEN UND WURDEN GELÖSCHT",
    /* es */ "NO SE PUDIERON LEER TUS RECORDATORIOS PENDIENTES Y SE HAN BORRADO",
    /* pt */ "NÃO FOI POSSÍVEL LER OS SEUS LEMBRETES PENDENTES, QUE FORAM APAGADOS",
    /* ru */ "НЕ УДАЛОСЬ ПРОЧИТАТЬ ОЖИДАЮЩИЕ НАПОМИНАНИЯ, ОНИ УДАЛЕНЫ",
    /* pl */ "NIE UDAŁO SIĘ ODCZYTAĆ OCZEKUJĄCYCH PRZYPOMNIEŃ, ZOSTAŁY USUNIĘTE",
    /* it */ "IMPOSSIBILE LEGGERE I PROMEMORIA IN ATTESA, CHE SONO STATI CANCELLATI",
    /* he */ "לא ניתן היה לקרוא את התזכורות הממתינות והן נמחקו",
    /* ar */ "تعذرت قراءة التذكيرات المعلقة فحُذفت",
    /* ja */ "予定されていたリマインダーを読み込めなかったため、消去しました",
    /* id */ "PENGINGAT YANG TERTUNDA TIDAK DAPAT DIBACA DAN TELAH DIHAPUS",
};

// The same, when another part of the save was lost.
const T Languagecontroller::save_part_lost_notice = {
    /* en */ "PART OF YOUR SAVED PROGRESS COULD NOT BE READ AND STARTS AFRESH",
    /* fr */ "UNE PARTIE DE VOTRE PROGRESSION N'A PAS PU ÊTRE LUE ET REPART DE ZÉRO",
    /* de */ "EIN TEIL DEINES SPIELSTANDS KONNTE NICHT GELESEN WERDEN UND BEGINNT NEU",
    /* es */ "PARTE DE TU PROGRESO NO SE PUDO LEER Y EMPIEZA DE NUEVO",
    /* pt */ "PARTE DO SEU PROGRESSO NÃO PÔDE SER LIDA E RECOMEÇA DO ZERO",
    /* ru */ "ЧАСТЬ СОХРАНЁННОГО ПРОГРЕССА НЕ УДАЛОСЬ ПРОЧИТАТЬ, ОНА НАЧИНАЕТСЯ ЗАНОВО",
    /* pl */ "CZĘŚCI ZAPISANYCH POSTĘPÓW NIE UDAŁO SIĘ ODCZYTAĆ I ZACZYNA SIĘ OD NOWA",
    /* it */ "PARTE DEI PROGRESSI SALVATI NON È STATA LETTA E RIPARTE DA ZERO",
    /* he */ "חלק מההתקדמות השמורה לא נקרא ומתחיל מחדש",
    /* ar */ "تعذرت قراءة جزء من التقدم المحفوظ فبدأ من جديد",
    /* ja */ "保存された進行状況の一部を読み込めず、その部分は最初からになります",
    /* id */ "SEBAGIAN PROGRES YANG TERSIMPAN TIDAK DAPAT DIBACA DAN DIMULAI DARI AWAL",
};

}  // namespace zintora
