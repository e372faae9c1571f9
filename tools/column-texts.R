# UTF-8 originals for the column fixtures: a few paragraphs of everyday
# prose per language, written for these fixtures. Sourced by
# tools/make-column-fixtures.R; each text is later encoded in one or more charsets.

column_texts <- list(

french = "
Chaque samedi matin, ma grand-mère descendait au marché avec un panier d’osier qu’elle tenait depuis plus de trente ans. Elle connaissait tous les marchands par leur prénom et savait lequel vendait les meilleures pêches, lequel trichait sur le poids des cerises. Je la suivais en traînant les pieds, mais j’aimais l’odeur du pain chaud et des fromages affinés.
Après les courses, nous nous arrêtions toujours au café de la place. Elle commandait un crème et moi un chocolat, qu’on me servait dans une tasse trop grande. Le patron, un homme bourru au cœur tendre, glissait parfois une madeleine sur ma soucoupe en faisant semblant de ne rien voir. Pour lui, c’était une façon de dire bonjour.
L’hiver, le marché devenait plus calme. Les étals de légumes se réduisaient aux poireaux, aux choux et aux pommes de terre, et les vendeurs se frottaient les mains au-dessus de braseros improvisés. Ma grand-mère achetait alors des châtaignes qu’elle faisait griller le soir dans la cheminée, pendant que mon grand-père lisait le journal à voix haute.
Aujourd’hui, le marché existe encore, mais il a changé. On y trouve des stands de cuisine du monde, des savons artisanaux et des bijoux en argent. Les prix ont grimpé : un kilo de fraises coûte facilement huit euros, soit presque 8 € de plus qu’à l’époque. Pourtant, quand je passe devant l’étal du fromager, je retrouve exactement la même odeur, et pendant quelques secondes j’ai de nouveau huit ans.
Le dimanche, toute la famille se réunissait chez mes grands-parents pour le déjeuner. La table était dressée dans la salle à manger, avec la nappe brodée et les assiettes à fleurs qu’on ne sortait que pour les grandes occasions. Il y avait toujours un rôti, des haricots verts du jardin et une tarte aux pommes dont la recette n’a jamais été écrite.
Mon oncle racontait des histoires invraisemblables sur son service militaire, ma tante levait les yeux au ciel et les cousins se disputaient la dernière part de gâteau. Après le café, les hommes partaient faire une partie de pétanque sur la place, tandis que nous, les enfants, courions jusqu’à la rivière pour lancer des cailloux et attraper des têtards.
",

german = "
Als wir im vergangenen Herbst in das alte Bauernhaus am Waldrand zogen, wussten wir nicht, wie viel Arbeit uns erwartete. Das Dach war undicht, die Fenster schlossen schlecht, und im Keller stand nach jedem Regen das Wasser knöchelhoch. Trotzdem fühlten wir uns vom ersten Tag an wohl, denn der Blick über die Wiesen bis zu den Hügeln war unbezahlbar.
Unser Nachbar, ein pensionierter Förster namens Herr Bäumler, kam gleich am zweiten Tag mit einem Korb Äpfel vorbei. Er erzählte uns, dass das Haus früher einer großen Familie gehört hatte, die hier Kühe, Schweine und Hühner hielt. Im Frühjahr, sagte er, würden die Störche auf dem Schornstein nisten, wenn wir Glück hätten.
Den Winter verbrachten wir hauptsächlich mit Renovieren. Mein Mann verlegte neue Dielen im Flur, während ich die Wände strich und die alten Türen abschliff. Abends saßen wir erschöpft vor dem Kachelofen, tranken Glühwein und planten den Gemüsegarten. Die Kinder bauten draußen Schneemänner und fuhren mit dem Schlitten den Hang hinunter.
Im März kehrten tatsächlich die Störche zurück. Die ganze Familie stand frühmorgens auf der Treppe und schaute zu, wie die beiden Vögel ihr Nest ausbesserten. Herr Bäumler behauptete, das bringe Glück für das ganze Jahr. Ob das stimmt, weiß ich nicht, aber seitdem hat es im Keller kein einziges Mal mehr Überschwemmungen gegeben.
Im Sommer verbrachten wir die meisten Abende draußen auf der Terrasse. Die Kinder spielten Federball auf der Wiese, bis es dunkel wurde, und wir Erwachsenen saßen mit einem Glas Apfelsaft zusammen und hörten den Grillen zu. Manchmal kamen die Nachbarn dazu, brachten Kuchen oder Würstchen mit, und aus einem kurzen Besuch wurde ein langer, fröhlicher Abend.
Der Gemüsegarten übertraf alle unsere Erwartungen. Wir ernteten Tomaten, Zucchini, Bohnen und so viele Gurken, dass wir sie an Freunde und Kollegen verschenken mussten. Meine Schwiegermutter zeigte mir, wie man sie einlegt, und seitdem stehen im Keller lange Reihen von Gläsern, die uns durch den ganzen Winter begleiten.
",

spanish = "
El verano pasado fuimos en coche hasta un pequeño pueblo de la sierra donde vive mi tía Mercedes. El camino era estrecho y lleno de curvas, y mi hermano pequeño se mareó dos veces antes de llegar. Al bajar del coche, sin embargo, todos olvidamos el cansancio: el aire olía a tomillo y a pino, y desde la plaza se veía todo el valle.
Mi tía tiene una casa de piedra con un patio lleno de macetas de geranios. Cada mañana regaba las plantas antes de que apretara el calor y luego preparaba un desayuno enorme con pan tostado, aceite de oliva, tomate rallado y café con leche. Nosotros comíamos en silencio, todavía medio dormidos, mientras ella nos contaba los chismes del pueblo.
Por las tardes bajábamos al río a bañarnos. El agua estaba helada, pero después de unos minutos uno se acostumbraba. Los niños del pueblo nos enseñaron a pescar cangrejos con una red hecha de cuerda y a saltar desde una roca altísima que llamaban la Peña del Águila. Yo nunca me atreví a saltar; me quedaba mirando desde la orilla.
La última noche hubo fiesta en la plaza. Colgaron farolillos de colores entre los balcones, una orquesta tocó pasodobles y hasta los abuelos salieron a bailar. Comimos churros con chocolate a las dos de la madrugada y volvimos a casa cantando. Al día siguiente, en el coche, nadie quería hablar: todos pensábamos en volver el año que viene.
Un día mi tía nos llevó a visitar a una vecina que hacía quesos de cabra. La señora vivía en una casa blanca al final de un camino de tierra, rodeada de olivos y almendros. Nos enseñó la quesería, un cuarto fresco y oscuro donde los quesos maduraban sobre tablas de madera, y nos dejó probar uno curado con romero que todavía recuerdo.
Otra tarde subimos andando hasta la ermita que hay en lo alto del monte. Tardamos casi dos horas, con paradas para beber agua y recoger moras de las zarzas. Desde arriba se veían los tejados del pueblo, el río brillando entre los árboles y, muy a lo lejos, las montañas azules de la frontera. Mi padre dijo que aquello valía más que cualquier viaje al extranjero.
",

danish = "
Sidste weekend tog vi færgen over til den lille ø, hvor min mormor voksede op. Overfarten tog kun en halv time, men vinden var så stærk, at bølgerne slog helt op over rælingen. Børnene syntes, det var det sjoveste, de længe havde prøvet, mens jeg holdt godt fast i min kaffe og håbede på, at vi snart kunne se havnen.
Øen er ikke større, end at man kan cykle rundt om den på en eftermiddag. Der er en købmand, en kirke med hvidkalkede mure og et gammelt mejeri, som nu er laver om til et lille museum. Vi lejede cykler ved havnen og kørte ad grusvejene forbi marker med køer og får, indtil vi nåede stranden på den nordlige side.
Min mormors barndomshjem står der stadig. Det er et lavt stråtækt hus med grønne vinduesrammer og en have fuld af roser og æbletræer. De nuværende ejere var så venlige at vise os rundt, og i køkkenet hang der endnu en gammel hylde, som min oldefar efter sigende havde lavet. Jeg tog et billede af den til min mor.
Om aftenen spiste vi røget fisk på kroen og gik en tur langs vandet, mens solen gik ned. Det var helt stille, kun mågerne skreg i det fjerne. Vi nåede den sidste færge hjem med et nødskrig, og børnene faldt i søvn, før vi overhovedet var kommet ud af havnen. Næste sommer vil vi blive der en hel uge.
Om formiddagen gik vi ned til den gamle smedje, som nu er et værksted for en lokal kunstner. Hun laver skåle og lysestager af genbrugsjern og fortalte os, at hendes oldefar havde været smed på øen for over hundrede år siden. Børnene fik lov til at prøve at banke på et stykke glødende metal, og de talte ikke om andet resten af dagen.
Til frokost købte vi smørrebrød hos bageren og spiste det på bænken ved kirken. Præsten kom forbi og fortalte, at kirken blev bygget i tolvhundredetallet, og at den stadig bruges hver søndag, selv om der kun bor et par hundrede mennesker på øen. Han viste os også de gamle kalkmalerier, som først blev fundet under en renovering for tyve år siden.
",

polish = "
W zeszłą niedzielę pojechaliśmy z dziećmi na grzyby do lasu za miastem. Wyruszyliśmy wcześnie rano, kiedy trawa była jeszcze mokra od rosy, a nad łąkami unosiła się mgła. Każdy dostał swój koszyk i mały nożyk, a dziadek przypomniał nam, których grzybów nie wolno zbierać, bo są trujące.
Przez pierwszą godzinę nie znaleźliśmy prawie nic, tylko kilka maślaków i jedną zjedzoną przez ślimaki kurkę. Dopiero gdy zeszliśmy w głąb lasu, między stare sosny i brzozy, zaczęło się prawdziwe szczęście. Najmłodsza córka krzyczała z radości przy każdym borowiku, a syn liczył na głos wszystkie podgrzybki, które wrzucał do koszyka.
W południe usiedliśmy na polanie i zjedliśmy kanapki z żółtym serem oraz jabłka. Żona nalała wszystkim herbaty z termosu. Dzieci zaczęły się ścigać wokół drzew, aż w końcu jedno z nich potknęło się o korzeń i rozbiło kolano. Na szczęście mieliśmy plaster i po kilku minutach płacz zamienił się w śmiech.
Wieczorem w domu babcia pomogła nam oczyścić grzyby. Część usmażyliśmy od razu z cebulą i śmietaną, a resztę nawlekliśmy na nitki i powiesiliśmy nad piecem do suszenia. Cały dom pachniał lasem jeszcze przez tydzień. Dzieci już pytają, kiedy znowu pojedziemy, i obiecują, że następnym razem znajdą więcej niż dziadek.
Zimą las wygląda zupełnie inaczej. Kiedy spadnie śnieg, chodzimy tam na długie spacery i szukamy śladów zwierząt: zajęcy, saren, a czasem nawet lisa. Dziadek uczy dzieci rozpoznawać tropy i opowiada, jak w młodości zimą wyprawiał się z ojcem saniami po drewno. Wracamy zmarznięci, z czerwonymi policzkami, i pijemy gorące kakao przy kominku.
W tym roku postanowiliśmy zbudować karmnik dla ptaków. Syn narysował projekt, córka wybrała kolor farby, a ja pilnowałem, żeby nikt nie uderzył się młotkiem w palec. Karmnik zawiesiliśmy na starej jabłoni za oknem kuchni i codziennie rano liczymy sikorki, wróble i dzięcioły, które przylatują na śniadanie.
",

czech = "
Minulý týden jsme se s kamarády vydali na vandr po jižních Čechách. Vlakem jsme dojeli do malé vesnice u rybníka a odtud jsme šli pěšky lesními cestami. Počasí nám přálo, jen první večer začalo pršet, takže jsme stan stavěli za tmy a v mokrém oblečení. Ráno však vyšlo slunce a všechno rychle uschlo.
Druhý den jsme došli k hradu, který stojí na skále nad řekou. Průvodkyně nám vyprávěla o pánech z Rožmberka, o jejich bohatství a o tom, jak se tady kdysi chovali kapři. Z věže byl nádherný výhled na krajinu plnou rybníků, polí a malých kostelíků. Petr si koupil pohled a hned ho poslal babičce.
Večery jsme trávili u ohně. Opékali jsme buřty, zpívali staré trampské písničky a Jana hrála na kytaru, i když jí pořád praskala struna. Jednou v noci nás vzbudilo divné šustění před stanem. Všichni jsme se báli medvěda, ale nakonec se ukázalo, že nám ježek ukradl kousek chleba, který zůstal ležet u ohniště.
Poslední den jsme se vykoupali v řece, která byla ledová, ale úžasně čistá. Na nádraží jsme dorazili unavení, špinaví a šťastní. Ve vlaku domů jsme už plánovali další cestu, tentokrát na Šumavu. Slíbili jsme si, že si příště vezmeme lepší pláštěnky a víc jídla, protože buřtů nebylo nikdy dost.
Na podzim jsme se vrátili do stejné vesnice, tentokrát na houby. Les byl plný hříbků, kozáků a lišek, takže jsme za dopoledne naplnili tři košíky. Místní hospodský nám večer ukázal, jak se dělá smaženice s vajíčky, a jeho žena nám upekla koláče s povidly. Seděli jsme v teplé lokálce, venku pršelo a nikomu se nechtělo odejít.
Druhý den ráno nás pan hospodský vzal na ryby k malému potoku za vsí. Chytili jsme jen dva pstruhy, ale on tvrdil, že to je na tuhle roční dobu úspěch. Cestou zpátky nám vyprávěl o starém mlýně, který tu stával, a o mlynáři, který prý uměl předpovídat počasí podle toho, jak hlasitě kvákají žáby.
",

hungarian = "
Tavaly ősszel a nagyszüleimnél töltöttem egy hetet egy kis faluban a Balaton közelében. A ház a domboldalon áll, mögötte szőlőskert húzódik, amelyet még a dédapám telepített. Éppen szüret volt, így minden reggel korán keltünk, és kosarakkal a kezünkben mentünk ki a sorok közé.
Nagyapám mindenkinek megmutatta, hogyan kell óvatosan levágni a fürtöket, hogy a szemek ne sérüljenek meg. A szomszédok is átjöttek segíteni, és a munka közben sokat nevettünk. Délben a nagymamám bográcsban főzött gulyást a kert végében, és a hosszú fa asztalnál ebédeltünk, ahol mindig jutott hely még egy embernek.
Délutánonként a présházban dolgoztunk. A szőlőt egy régi, kézzel hajtott présbe öntöttük, és a friss must illata betöltötte az egész épületet. A gyerekek mezítláb tapostak egy nagy kádban, és a lábuk egészen lila lett. Este fáradtan ültünk a tornácon, néztük a naplementét a tó fölött, és hallgattuk a tücskök ciripelését.
Az utolsó napon nagyapám elővett a pincéből egy poros üveget, amelyet az én születésem évében töltött meg. Azt mondta, ezt akkor bontjuk fel, ha majd egyszer én is szüretelek a saját kertemben. Azóta gyakran gondolok arra a hétre, és arra, hogy milyen jó lenne egyszer valóban saját szőlőt művelni.
A szüret után mindig nagy vacsorát rendeztek a faluban. A kultúrház udvarán hosszú asztalokat állítottak fel, a háziasszonyok túrós rétest, pogácsát és töltött káposztát hoztak, a zenekar pedig népdalokat játszott késő éjszakáig. Még a legidősebb bácsik is táncra perdültek, és mi, gyerekek, ámulva néztük, milyen ügyesen forognak.
Másnap reggel nagyanyám megtanított lekvárt főzni. Egy hatalmas rézüstben kevertük a szilvát órákon át, hogy le ne égjen, és közben mesélt a fiatalkoráról, amikor még lovas kocsival vitték a termést a piacra. A kész lekvárt üvegekbe töltöttük, és mindegyikre ráírtam az évszámot, ahogyan ő kérte.
",

romanian = "
Vara trecută am petrecut două săptămâni la bunicii mei, într-un sat din Maramureș. Casa lor este din lemn, cu o poartă mare sculptată și o grădină plină de flori. În fiecare dimineață bunica mă trezea devreme ca să mergem împreună la mulsul vacii, iar apoi pregătea mămăligă cu brânză și smântână pentru tot neamul.
După-amiezile mergeam cu verii mei la râu. Apa era rece și limpede, iar pe maluri creșteau sălcii bătrâne sub care ne odihneam la umbră. Uneori prindeam pești mici cu mâna, dar îi eliberam mereu înapoi în apă. Seara ne întorceam acasă obosiți, murdari și fericiți, iar bunicul ne povestea întâmplări din tinerețea lui.
Duminica toată familia mergea la biserica veche din deal. Femeile purtau ii cusute de mână, iar bărbații pălării mici de paie. După slujbă oamenii stăteau de vorbă în curtea bisericii, schimbau vești și își făceau planuri pentru săptămâna următoare. Eu ascultam și încercam să înțeleg cuvintele vechi pe care le foloseau bătrânii.
În ultima seară am făcut un foc mare în grădină și am copt porumb și cartofi în jar. Bunicul a cântat din fluier, iar noi am dansat până târziu în noapte. Când am plecat, bunica mi-a dat un borcan cu dulceață de afine și m-a rugat să mă întorc și la anul. I-am promis că voi veni din nou.
Într-o dimineață am urcat cu bunicul pe deal, la stâna unde păstorii țineau oile peste vară. Drumul era abrupt și plin de pietre, dar priveliștea de sus merita tot efortul. Ciobanul ne-a primit cu brânză proaspătă, urdă și mămăligă caldă, iar câinii lui mari și blănoși ne-au mirosit curioși, fără să latre deloc.
Pe drumul de întoarcere a început să plouă, așa că ne-am adăpostit într-o colibă de lemn. Bunicul a aprins un foc mic și ne-a povestit cum, pe vremea lui, copiii mergeau la școală desculți până toamna târziu. Eu nu l-am crezut, dar bunica ne-a confirmat seara, râzând, că fiecare cuvânt era adevărat.
",

esperanto = "
Hieraŭ matene mi vekiĝis tre frue, ĉar la birdoj kantis sub mia fenestro. La ĉielo estis ankoraŭ griza, sed baldaŭ la suno leviĝis super la montetoj. Mi manĝis panon kun fromaĝo, trinkis tason da varma teo kaj decidis promeni ĝis la lago, kiu troviĝas malantaŭ la arbaro.
La vojo kondukis tra kampoj plenaj de flavaj floroj. Ĉe la rando de la arbaro mi renkontis maljunan viron, kiu kolektis fungojn en korbo. Li rakontis al mi, ke li loĝas en tiu regiono dum sia tuta vivo kaj ke ĉiujare li trovas la plej bonajn fungojn ĉe la sama loko, sed li neniam diras al iu ajn, kie ĝi estas.
Ĉe la lago mi sidiĝis sur ŝtono kaj rigardis la akvon. Anasoj naĝis proksime al la bordo, kaj malgranda knabo ĵetis al ili panerojn. Lia patrino vokis lin, ĉar estis tempo por tagmanĝi, sed li ne volis foriri. Fine ŝi promesis, ke ili revenos morgaŭ, kaj li ĝoje kuris al ŝi.
Vespere mi reiris hejmen laca sed kontenta. Mi skribis leteron al mia amiko en Pollando kaj rakontis al li pri la maljunulo kaj liaj sekretaj fungoj. Mi esperas, ke li venos viziti min venontan someron, por ke ni povu kune promeni ĉirkaŭ la lago kaj eble eĉ trovi tiun sekretan lokon.
La sekvan tagon pluvis de la mateno ĝis la vespero, do mi restis hejme kaj legis libron pri la historio de nia urbo. Mi eksciis, ke antaŭ ducent jaroj ĉi tie staris muelejo, kaj ke la strato, sur kiu mi loĝas, iam estis nur kampa vojeto. Tio tre surprizis min, ĉar nun ĉie estas domoj, butikoj kaj aŭtoj.
Posttagmeze mia najbarino venis kun kuko, kaj ni trinkis kafon en la kuirejo. Ŝi rakontis al mi, ke ŝia avo konis la lastan muelisto, kiu laŭdire estis tre afabla sed ankaŭ iom stranga homo. Li ĉiam portis ruĝan ĉapelon kaj kantis al siaj ĉevaloj. Ni longe ridis pri tio, ĝis la pluvo fine ĉesis.
",

lithuanian = "
Praėjusią vasarą su šeima keliavome po Žemaitiją. Važiavome senu automobiliu, kuris kas kelias valandas perkaisdavo, todėl dažnai sustodavome pakelėse pailsėti. Tėtis juokavo, kad taip geriau pažinsime kraštą, o mama kiekvienoje stotelėje rinkdavo laukines gėles ir dėdavo jas į stiklainį ant prietaisų skydelio.
Vieną dieną apsistojome mažame kaime prie ežero. Šeimininkė mus pavaišino šaltibarščiais, bulvių plokštainiu ir naminiu sūriu su medumi. Vakare jos vyras parodė, kaip pinti krepšius iš vytelių, o vaikai bandė jam padėti, nors jų krepšiai atrodė gana keistai. Visi juokėmės iki ašarų.
Kitą rytą anksti išplaukėme valtimi žvejoti. Ežeras buvo visiškai ramus, virš vandens kilo rūkas, o tolumoje girdėjosi gervių klyksmas. Per dvi valandas pagavome tik tris ešerius, bet niekas nesiskundė. Grįžę į krantą išsikepėme juos ant laužo ir valgėme tiesiog rankomis, sėdėdami ant žolės.
Paskutinę kelionės dieną aplankėme Plungės dvarą ir didelį parką aplink jį. Ten augo senų ąžuolų, kurių kamienų negalėjome apkabinti net keturiese. Grįžtant namo automobilis vėl perkaito, tačiau šįkart niekas nepyko. Visi sutarėme, kad tai buvo geriausia mūsų šeimos kelionė per daugelį metų.
Vieną vakarą kaimo žmonės surengė šventę prie ežero. Vyrai kūrė didelį laužą, moterys nešė pyragus, rūkytą mėsą ir agurkus su medumi, o vaikai bėgiojo aplink su fakelais. Vėliau visi kartu dainavome senas liaudies dainas, kurių žodžius mokėjo tik vyresni žmonės, bet melodijos buvo tokios gražios, kad netrukus dainavome ir mes.
Grįžę namo dar ilgai kalbėjome apie tą kelionę. Sesuo nupiešė paveikslą su ežeru ir valtimi, o brolis užrašė visų aplankytų vietų pavadinimus į sąsiuvinį. Mama pasakė, kad kitais metais būtinai vėl važiuosime, tik šįkart geresniu automobiliu, kuris nebeperkais kiekviename kalnelyje.
",

latvian = "
Pagājušajā rudenī mēs ar draugiem devāmies pārgājienā gar jūras krastu no Ventspils līdz Kolkai. Pirmajā dienā lija lietus, un vējš bija tik stiprs, ka reizēm šķita, ka tas mūs aizpūtīs atpakaļ. Tomēr vakarā, kad uzcēlām teltis kāpās un iekūrām ugunskuru, visi atkal bija labā omā.
Otrajā dienā laiks noskaidrojās. Mēs gājām pa smilšaino pludmali, vācām dzintara gabaliņus un vērojām, kā zvejnieki velk laivas krastā. Kādā mazā ciemā kāda vecmāmiņa mums pārdeva kūpinātas butes un rupjmaizi. Viņa stāstīja, ka agrāk šeit dzīvoja daudz vairāk ļaužu, bet tagad jaunieši brauc strādāt uz pilsētu.
Trešās dienas pēcpusdienā mēs sasniedzām vietu, kur satiekas divas jūras. Viļņi sitās viens pret otru, un putu strīpa stiepās tālu jūrā. Mēs ilgi stāvējām uz smilšu sēkļa un klusējām. Kāds no mums teica, ka šī ir skaistākā vieta visā Latvijā, un neviens neiebilda.
Atpakaļceļā ar autobusu visi gulēja, izņemot mani. Es skatījos pa logu uz priežu mežiem un domāju par to, cik maz mēs patiesībā pazīstam savu zemi. Mājās es izņēmu no kabatas dzintara gabaliņus un saliku tos stikla traukā uz palodzes, lai ziemā tie man atgādinātu par jūru.
Ziemā es atkal atbraucu uz jūrmalu, bet šoreiz viens pats. Pludmale bija tukša, smiltis klāja plāna sniega kārtiņa, un jūra gar krastu bija sasalusi baltos ledus gabalos. Es gāju stundām ilgi, klausījos, kā ledus čīkst un krakšķ, un domāju, ka vasarā šeit nekad nav tik kluss un tik skaists.
Vakarā es apmetos mazā viesu namā, kura saimniece vārīja zivju zupu un cepa pīrāgus ar speķi. Viņa stāstīja, ka viņas vectēvs bijis zvejnieks un ka ziemās vīri devušies zemledus makšķerēšanā tālu jūrā. Reiz ledus esot ielūzis, un visi izglābušies tikai tāpēc, ka kāds laikus pamanījis plaisu.
",

russian = "
Каждое лето мы уезжали на дачу к деду, в маленький посёлок на берегу реки. Дорога занимала почти целый день: сначала электричка, потом автобус, а последние три километра нужно было идти пешком через поле. Мы несли тяжёлые сумки с продуктами, но никто не жаловался, потому что впереди было целое лето свободы.
Дед встречал нас у калитки, всегда в одной и той же выцветшей кепке. Он сразу вёл нас в сад показывать, что выросло за весну: огурцы, кабачки, клубнику и огромные подсолнухи, которые были выше его самого. Бабушка тем временем ставила самовар и доставала из погреба банки с вареньем и солёными грибами.
По утрам мы с братом ходили на рыбалку. Вставали ещё затемно, копали червей за сараем и шли к старому мосту, где, по словам деда, водились самые крупные окуни. Чаще всего мы возвращались с двумя-тремя маленькими рыбками, но кот Васька всё равно встречал нас как героев и терпеливо ждал своей доли.
Вечерами вся семья собиралась на веранде. Взрослые играли в карты и спорили о политике, а мы, дети, слушали сверчков и считали падающие звёзды. Иногда дед доставал старый баян и играл песни своей молодости. Теперь, спустя много лет, я понимаю, что это были самые счастливые дни моего детства.
Осенью, когда мы возвращались в город, дед всегда провожал нас до самой станции. Он нёс корзину с яблоками и банки с мёдом, а бабушка шла рядом и в сотый раз напоминала, чтобы мы не забывали писать. На платформе дед молча курил, глядел на рельсы и только в последний момент крепко обнимал каждого из нас.
Зимой мы получали от них длинные письма, написанные аккуратным почерком. Бабушка рассказывала, какой выпал снег, сколько дров заготовили и как кот Васька поймал мышь в кладовке. Дед в конце всегда добавлял пару строк о рыбалке и обещал, что летом мы обязательно поймаем того самого огромного леща, который уже третий год срывается у него с крючка.
",

bulgarian = "
Миналата пролет с приятели решихме да изкачим Мусала, най-високия връх на Балканския полуостров. Тръгнахме рано сутринта от Боровец, когато още беше студено и тревата беше покрита със скреж. Пътеката отначало минаваше през гъста борова гора, после излязохме на открито и пред нас се показаха заснежените склонове.
Към обяд стигнахме до хижата край езерата. Там пихме горещ чай с мед и изядохме по една баница, която хижарката беше опекла сутринта. Тя ни разказа, че през зимата понякога остава откъсната от света със седмици, защото снегът затрупва всички пътища. Слушахме я с уважение и малко завист.
Последната част от изкачването беше най-трудна. Вятърът се усили, облаците се спуснаха ниско и за известно време не виждахме нищо на повече от двайсет метра. Държахме се плътно един до друг и вървяхме бавно по маркировката. Когато най-после стигнахме върха, облаците внезапно се разкъсаха и под нас се откри цялата планина.
Слизането мина весело и бързо. Вечерта се събрахме в малка механа в Самоков, поръчахме шопска салата, кебапчета и червено вино и дълго разказвахме всеки своите впечатления. Решихме догодина да опитаме Вихрен в Пирин. Никой от нас не знаеше тогава, че ще трябва да чакаме цели три години, преди отново да се съберем.
Три години по-късно най-после изкачихме Вихрен. Този път времето беше ясно от сутринта до вечерта и от върха видяхме чак до Гърция. По пътя срещнахме стадо диви кози, които ни гледаха спокойно от скалите, сякаш ние бяхме натрапниците. Един от приятелите ми ги снима толкова дълго, че едва не изостана от групата.
Вечерта в хижата се запознахме с възрастен планинар, който беше изкачил всички върхове в България по няколко пъти. Той ни разказа за една буря, която го хванала на билото преди много години, и как прекарал цялата нощ в малка пещера, завит в одеяло. На сутринта слязъл в селото гладен, но жив и, по собствените му думи, много по-мъдър.
",

ukrainian = "
Минулої осені ми з бабусею їздили до її рідного села на Полтавщині. Дорога була довга, автобус трусило на кожній ямі, а за вікном тягнулися нескінченні поля соняшників і кукурудзи. Бабуся весь час розповідала мені, хто де жив, де стояла стара школа і де вона колись пасла корів.
Село виявилося тихим і зеленим. Біля кожної хати росли яблуні та груші, а на парканах висіли глечики. Нас зустріла бабусина двоюрідна сестра, тітка Ганна, яка одразу посадила нас за стіл. Вона подала гарячий борщ із пампушками, вареники з вишнями і домашню сметану, таку густу, що ложка в ній стояла.
Наступного дня ми пішли на цвинтар, щоб прибрати могили прадіда і прабабусі. Бабуся довго мовчала, а потім почала тихо співати стару пісню, яку я ніколи раніше не чула. Після цього ми зайшли до церкви, де пахло воском і ладаном, і поставили свічки. Дорогою назад бабуся розповідала про війну і голодні роки.
Увечері ми сиділи на ґанку, дивилися на зорі і слухали, як десь далеко гавкають собаки. Тітка Ганна дала нам у дорогу торбу яблук і банку меду. Коли автобус рушив, бабуся витерла сльози і сказала, що тепер їй спокійно на серці. Я пообіцяла собі, що колись привезу сюди і своїх дітей.
Наступного літа я знову поїхала до села, цього разу сама. Тітка Ганна навчила мене ліпити вареники, доїти корову і варити узвар із сушених груш. Щовечора ми ходили до ставка, де збиралася молодь, співали пісень і пекли картоплю на вогнищі. Я й не помітила, як минув цілий місяць, і зовсім не хотіла повертатися до міста.
Перед від'їздом ми з тіткою пішли до лісу по суниці. Ягід було так багато, що ми за годину набрали повний кошик. Дорогою вона розповідала мені про свою молодість, про те, як познайомилася з чоловіком на весіллі у сусідньому селі і як вони разом будували хату, в якій вона живе й досі.
",

greek = "
Κάθε καλοκαίρι η οικογένειά μου περνούσε τον Αύγουστο σε ένα μικρό νησί των Κυκλάδων, όπου ο παππούς μου είχε ένα παλιό σπίτι με μπλε παράθυρα. Το ταξίδι με το πλοίο κρατούσε σχεδόν οκτώ ώρες, και εμείς τα παιδιά περνούσαμε την ώρα μας στο κατάστρωμα, μετρώντας τα δελφίνια που ακολουθούσαν το καράβι.
Τα πρωινά κατεβαίναμε στην παραλία πριν ζεστάνει πολύ ο ήλιος. Η γιαγιά έφτιαχνε σπανακόπιτα και τη μοιραζόταν με όλους τους γείτονες. Το μεσημέρι κοιμόμασταν στα δροσερά δωμάτια με τα παντζούρια κλειστά, ενώ έξω τα τζιτζίκια τραγουδούσαν χωρίς σταματημό μέχρι να πέσει το απόγευμα.
Τα βράδια το χωριό ζωντάνευε. Οι άνθρωποι κάθονταν στις αυλές, έπιναν καφέ και συζητούσαν για τα νέα της ημέρας. Στην πλατεία ο κυρ Γιάννης έπαιζε μπουζούκι, και οι νέοι χόρευαν μέχρι αργά τη νύχτα. Εμείς κυνηγούσαμε τις γάτες στα στενά σοκάκια και τρώγαμε παγωτό από το μοναδικό ζαχαροπλαστείο.
Πέρσι γύρισα στο νησί μετά από πολλά χρόνια. Το σπίτι του παππού έχει πουληθεί, αλλά τα μπλε παράθυρα είναι ακόμα εκεί. Η πλατεία έχει γεμίσει τουρίστες και καινούργια μαγαζιά, όμως το ηλιοβασίλεμα πάνω από τη θάλασσα είναι το ίδιο όμορφο. Κάθισα για ώρα στο λιμάνι και θυμήθηκα όλα εκείνα τα καλοκαίρια.
Ένα απόγευμα ο παππούς μας πήρε μαζί του στη βάρκα για ψάρεμα. Βγήκαμε έξω από το λιμάνι, εκεί όπου η θάλασσα γίνεται σκούρα μπλε, και ρίξαμε τα δίχτυα. Εκείνος τραγουδούσε παλιά νησιώτικα τραγούδια, ενώ εμείς κοιτάζαμε με αγωνία το νερό. Όταν τραβήξαμε τα δίχτυα, είχαμε πιάσει αρκετά μικρά ψάρια και ένα μεγάλο χταπόδι.
Το βράδυ η γιαγιά μαγείρεψε τα ψάρια στα κάρβουνα και έφτιαξε μια μεγάλη χωριάτικη σαλάτα με ντομάτες από τον κήπο. Φάγαμε όλοι μαζί στην ταράτσα κάτω από τα αστέρια, και ο παππούς μας έδειξε πώς να βρίσκουμε τον Πολικό Αστέρα. Μας είπε ότι οι ψαράδες παλιά έβρισκαν τον δρόμο τους μόνο με αυτόν.
",

hebrew = "
בקיץ שעבר נסענו כל המשפחה לטייל בגליל. יצאנו מוקדם בבוקר, כשהכבישים עוד היו ריקים, ועצרנו לארוחת בוקר בתחנת דלק קטנה ליד עפולה. הילדים התווכחו כל הדרך מי יישב ליד החלון, ואבא שלהם איים שאם לא יפסיקו, נחזור הביתה. כמובן שאף אחד לא האמין לו.
בצהריים הגענו לנחל קטן שזורם בין עצי אקליפטוס ישנים. המים היו קרים וצלולים, והילדים קפצו לתוכם בצעקות שמחה. אני ישבתי על סלע בצל וקראתי ספר, ומדי פעם הרמתי את הראש כדי לוודא שכולם בסדר. אחר כך הכנו סלט ירקות ופיתות עם חומוס, ואכלנו על שמיכה גדולה.
בערב הגענו לצימר במושב קטן על ההר. בעלת המקום קיבלה אותנו בחיוך, הראתה לנו את החדרים והביאה צלחת של עוגיות תמרים שאפתה בעצמה. מהמרפסת ראינו את הכנרת מנצנצת באור השקיעה. ישבנו שם עד מאוחר, שתינו תה עם נענע ודיברנו על כל מה שעוד רצינו לראות.
למחרת בבוקר טיילנו בשוק של צפת וקנינו נרות צבעוניים ותבלינים. בדרך חזרה עצרנו בכרם וטעמנו ענבים ישר מהגפן. הילדים נרדמו במושב האחורי עוד לפני שיצאנו מהעיר. כשהגענו הביתה, כולם הסכימו שזה היה אחד הטיולים הכי יפים שעשינו, ושבשנה הבאה נחזור לשם שוב.
בחורף שאחרי חזרנו לגליל, והפעם ירד גשם כמעט כל הזמן. במקום לטייל בשבילים ביקרנו במוזיאון קטן שמספר את סיפור המושבות הראשונות באזור. המדריך, איש מבוגר עם זקן לבן, סיפר לנו על החלוצים שייבשו את הביצות ועל הקשיים שלהם בשנים הראשונות. הילדים שאלו המון שאלות, והוא ענה על כולן בסבלנות.
בערב הדלקנו את האח בצימר ושיחקנו משחקי קופסה עד מאוחר. בעלת המקום הביאה לנו מרק עדשים חם ולחם שאפתה בבוקר. למחרת השמיים התבהרו, והספקנו לעלות לתצפית על ההר ולראות את השלג הלבן על החרמון באופק. הבטחנו לעצמנו לחזור גם באביב, כשהכל יהיה ירוק ופורח.
",

turkish = "
Geçen yaz ailecek Karadeniz’e, babaannemin doğduğu köye gittik. Yolculuk çok uzun sürdü; önce otobüsle Trabzon’a, sonra da dolmuşla dağ yollarından geçerek köye ulaştık. Yol boyunca yemyeşil çay bahçelerini, sisle kaplı tepeleri ve dik yamaçlara kurulmuş küçük ahşap evleri hayranlıkla izledik.
Köyde bizi büyük bir sevinçle karşıladılar. Akrabalarımızın hepsi evin önüne toplanmış, sofrayı çoktan kurmuşlardı. Masada mısır ekmeği, kuymak, hamsi tava ve taze peynir vardı. Babaannem yıllardır görmediği kuzenleriyle sarılıp ağladı, biz çocuklar da hemen komşu çocuklarıyla oyuna daldık.
Sabahları erkenden kalkıp çay toplamaya yardım ettik. Sırtımıza büyük sepetler bağlayıp yamaçlarda dolaştık; öğlene kadar ellerimiz yeşile boyanmıştı. Öğleden sonraları derede yüzdük, akşamları ise dedemin anlattığı eski hikâyeleri dinledik. Bir gece yaylaya çıkıp çadırda uyuduk ve gökyüzünde sayısız yıldız gördük.
Dönüş günü herkes bize hediyeler verdi: fındık, bal, kuru fasulye ve el örgüsü çoraplar. Otobüs hareket ettiğinde babaannem pencereden uzun uzun el salladı. O günden beri her yaz tekrar gitmek istiyoruz. Şehirde yaşamak kolay olsa da o köydeki huzuru hiçbir yerde bulamadığımızı hepimiz biliyoruz.
Ertesi yaz köye yeniden gittiğimizde dedem bize arıcılığı öğretti. Bahçenin ucundaki kovanların yanına koruyucu maskelerle yaklaştık; dedem ise hiçbir korunma olmadan, arılarla konuşur gibi sakin sakin çalışıyordu. Petekleri dikkatle çıkardı, balı süzdü ve ilk kaşığı bize tattırdı. O günden beri marketten aldığım hiçbir bal bana o kadar lezzetli gelmedi.
Akşamları köy kahvesinde yaşlı adamlar tavla oynar, biz çocuklar da onları izlerdik. Bir keresinde dedem, gençliğinde şehirden gelen bir öğretmenle iddiaya girip bütün gece tavla oynadığını anlattı. Sabah olduğunda kim kazanmış, kimse hatırlamıyormuş, ama ikisi ömür boyu dost kalmışlar.
",

arabic = "
في الصيف الماضي سافرنا إلى قرية جدي في الجبال. كانت الطريق طويلة ومتعرجة، وتوقفنا عدة مرات لنستريح ونشرب الماء البارد من الينابيع. عندما وصلنا في المساء، كان جدي ينتظرنا أمام البيت القديم المبني من الحجر، وقد أعدت جدتي عشاء كبيرا من الخبز الطازج والزيتون والجبن واللبن.
في الصباح كنا نستيقظ على صوت الديك ونخرج مع جدي إلى البستان. كان يعلمنا كيف نقطف التين دون أن نؤذي الأغصان، وكيف نعرف الثمرة الناضجة من لونها ورائحتها. بعد الظهر كنا نلعب مع أولاد الجيران تحت شجرة الجوز الكبيرة، ونتسابق حتى يغلبنا التعب.
في إحدى الليالي جلسنا جميعا على السطح ننظر إلى النجوم. حكى لنا جدي عن أيام شبابه، وعن السنة التي تساقط فيها الثلج حتى غطى الأبواب، فاضطر أهل القرية إلى الخروج من النوافذ. ضحكنا كثيرا، لكن جدتي أكدت أن القصة صحيحة تماما، وأنها ما زالت تتذكر ذلك الشتاء القاسي.
عندما حان وقت العودة، ملأت جدتي حقائبنا بالزيت والزعتر والمربى المصنوع في البيت. ودعنا الجميع بالدموع والوعود بأن نعود في الصيف القادم. وما زلت حتى اليوم أشتاق إلى رائحة الخبز في الصباح، وإلى صوت جدي وهو ينادينا لنشرب الشاي معه في الحديقة.
وفي الشتاء التالي زرنا القرية مرة أخرى، وكانت الجبال مغطاة بالثلج الأبيض. جلسنا حول المدفأة في غرفة جدي الصغيرة، نشوي الكستناء ونستمع إلى صوت الريح في الخارج. كانت جدتي تحضر لنا الحليب الساخن بالعسل كل مساء، وتحكي لنا حكايات عن الجن والكنوز المخبأة في الكهوف القريبة.
وفي أحد الأيام خرجنا مع أبناء عمي لنبني رجلا من الثلج في ساحة القرية. صنعنا له أنفا من الجزر وعينين من حبات الزيتون، ووضعنا على رأسه قبعة جدي القديمة. ضحك جدي كثيرا عندما رأى قبعته، لكنه تركها له حتى ذاب الثلج بعد أسبوع، وقال إن رجل الثلج يستحق أن يبقى أنيقا.
",

thai = "
เมื่อปิดเทอมที่แล้ว ฉันไปเยี่ยมคุณยายที่ต่างจังหวัด บ้านของคุณยายเป็นบ้านไม้สองชั้นอยู่ริมแม่น้ำ มีต้นมะม่วงใหญ่อยู่หน้าบ้าน ทุกเช้าคุณยายจะตื่นก่อนฟ้าสางเพื่อหุงข้าวและเตรียมอาหารใส่บาตรพระที่เดินผ่านหน้าบ้าน ฉันชอบช่วยคุณยายถือขันข้าวและดอกไม้
ตอนสายฉันกับลูกพี่ลูกน้องมักจะพายเรือเล่นในแม่น้ำ น้ำไม่ลึกมากแต่ไหลค่อนข้างแรง บางวันเราก็จับปลาตัวเล็ก ๆ ด้วยสวิงแล้วเอามาปล่อยในโอ่งหลังบ้าน คุณตาสอนให้เราสานตะกร้าจากใบมะพร้าว แม้ตะกร้าของฉันจะเบี้ยวไปหน่อย แต่คุณตาก็ชมว่าทำได้ดีมาก
ตอนเย็นทุกคนในบ้านจะมานั่งกินข้าวด้วยกันบนแคร่ไม้ใต้ต้นมะม่วง คุณยายทำแกงส้ม ไข่เจียว และน้ำพริกกับผักสดจากสวน หลังอาหารเราจะนั่งฟังคุณตาเล่านิทานเรื่องผีและเรื่องสมัยที่ท่านยังเป็นหนุ่ม จนยุงเริ่มกัดเราจึงยอมเข้าบ้านไปนอน
วันที่ต้องกลับกรุงเทพ คุณยายห่อขนมและผลไม้ให้เต็มกระเป๋า ฉันกอดคุณยายแน่นและสัญญาว่าจะกลับมาอีกในปิดเทอมหน้า ระหว่างทางบนรถทัวร์ ฉันมองออกไปนอกหน้าต่างเห็นทุ่งนาสีเขียวสุดลูกหูลูกตา และคิดถึงเสียงน้ำไหลกับกลิ่นดอกมะลิที่บ้านคุณยาย
ปิดเทอมต่อมาฉันกลับไปหาคุณยายอีกครั้ง คราวนี้เป็นช่วงฤดูเกี่ยวข้าว ทั้งหมู่บ้านช่วยกันลงแขกเกี่ยวข้าวในนาของแต่ละบ้านสลับกันไป ฉันได้ลองใช้เคียวเป็นครั้งแรก มือพองไปหลายวันแต่ก็สนุกมาก ตอนพักเที่ยงทุกคนนั่งกินข้าวห่อใบตองกันบนคันนาและคุยกันเสียงดัง
ตอนกลางคืนหมู่บ้านจัดงานบุญที่วัด มีหนังกลางแปลง มีร้านขายขนมและของเล่นมากมาย ฉันกับลูกพี่ลูกน้องเดินเล่นจนดึก ซื้อไอศกรีมกะทิและลูกชิ้นปิ้งกินกันจนอิ่ม คุณตาบอกว่าสมัยก่อนงานวัดเป็นที่ที่หนุ่มสาวได้พบกัน และคุณตาก็ได้พบคุณยายครั้งแรกที่งานวัดแห่งนี้
",

vietnamese = "
Mùa hè năm ngoái, cả gia đình tôi về quê ngoại ở miền Tây. Chúng tôi đi xe khách từ sáng sớm, rồi sang phà qua sông. Trên phà có rất nhiều người bán hàng rong: bánh mì, trái cây, nước mía và cả vé số. Em trai tôi cứ đòi mua kẹo dừa, nhưng mẹ bảo phải đợi về tới nhà bà.
Nhà ngoại nằm cạnh một con kênh nhỏ, xung quanh là vườn dừa và vườn xoài xanh mát. Bà ngoại đứng chờ ở đầu ngõ, vừa thấy chúng tôi đã cười rạng rỡ. Buổi trưa, cả nhà quây quần bên mâm cơm có canh chua cá lóc, cá kho tộ và rau luộc chấm nước mắm. Tôi ăn liền ba chén cơm mà vẫn còn thèm.
Những ngày sau đó, tôi theo cậu ra đồng bắt cá, đi hái bông điên điển và chèo xuồng trên kênh. Buổi tối, cả xóm ngồi trước hiên nhà nghe đài, uống trà và kể chuyện. Bầu trời ở quê đầy sao, không giống như ở thành phố, nơi ánh đèn làm mờ hết mọi thứ.
Khi phải trở về, bà ngoại gói cho chúng tôi nào bánh tét, nào mắm, nào trái cây. Bà dặn đi dặn lại phải học hành chăm chỉ và nhớ về thăm bà thường xuyên. Trên đường về, tôi ngồi nhìn những cánh đồng lúa chạy lùi lại phía sau và tự hứa với lòng mình rằng mùa hè năm sau nhất định sẽ quay lại.
Một buổi sáng, bà ngoại dắt tôi đi chợ nổi trên sông. Những chiếc ghe chở đầy bí đỏ, khoai lang, dưa hấu và chuối neo sát vào nhau, người mua người bán gọi nhau í ới. Mỗi ghe treo món hàng mình bán lên một cây sào cao để khách nhìn từ xa cũng biết. Bà mua cho tôi một tô hủ tiếu nóng ăn ngay trên xuồng.
Buổi chiều, tôi cùng mấy đứa em họ ra vườn hái chôm chôm và măng cụt. Chúng tôi trèo lên cây, vừa hái vừa ăn, đến khi bụng no căng mới chịu leo xuống. Ông ngoại ngồi dưới gốc cây vừa đan rổ vừa kể chuyện ngày xưa, hồi ông còn nhỏ, con kênh trước nhà còn rộng và có rất nhiều cá tôm.
",

japanese = "
去年の夏休みに、家族で祖母の住む田舎の村へ行きました。新幹線とローカル線を乗り継いで、着いたのは夕方でした。駅のホームには祖母が一人で立っていて、私たちを見つけると大きく手を振ってくれました。空気がとても澄んでいて、遠くの山がはっきり見えました。
祖母の家は古い木造の家で、縁側からは田んぼと小さな川が見えます。毎朝、私は祖母と一緒に畑へ行き、トマトやきゅうりを収穫しました。取れたての野菜を冷たい井戸水で冷やして食べると、甘くてびっくりしました。昼ごはんはいつも、そうめんと漬物でした。
夜になると、近所の子どもたちと川へ蛍を見に行きました。真っ暗な中で小さな光がいくつも飛んでいて、まるで星が降りてきたようでした。弟は虫かごに入れたがりましたが、祖母は「蛍は川にいるのが一番きれいなんだよ」と優しく言いました。
帰る日の朝、祖母は手作りのおにぎりと梅干しを持たせてくれました。電車の窓から手を振る祖母の姿がだんだん小さくなって、少し泣きそうになりました。今年の夏もまた行く約束をしています。次は祖母に、学校で習った料理を作ってあげたいと思っています。
冬休みには、祖母の家で初めてお正月を過ごしました。大みそかの夜は家族みんなでそばを食べ、近くのお寺まで除夜の鐘を聞きに行きました。雪がしんしんと降っていて、とても寒かったですが、甘酒を飲むと体が温まりました。元日の朝には、祖母が作ったお雑煮とおせち料理をいただきました。
午後は近所の子どもたちと凧あげをしたり、かるたをしたりして遊びました。祖父は昔の遊びをたくさん知っていて、こまの回し方も教えてくれました。なかなか上手に回せませんでしたが、何度も練習して、最後には少しだけ長く回せるようになりました。
",

chinese_simplified = "
去年国庆节，我和几个大学同学一起去云南旅行。我们先坐飞机到昆明，然后坐火车去大理。一路上风景非常美，窗外是一片片金黄色的稻田和远处连绵的青山。大家一边吃零食，一边聊大学时候的趣事，时间过得特别快。
在大理古城，我们住在一家很小的客栈里。老板是一位热情的白族阿姨，每天早上都给我们做米线和饵块。白天我们骑自行车绕着洱海转，湖水清澈得像镜子一样，倒映着蓝天白云。晚上我们在古城的小酒吧里听当地的歌手唱歌，一直玩到很晚。
几天以后，我们又去了丽江和玉龙雪山。山上的空气很稀薄，走几步就觉得喘不过气来，但是看到雪山顶上的云雾，大家都觉得很值得。下山的时候，我们在路边的小摊上买了牦牛肉干和鲜花饼，味道非常好，我到现在还常常想起来。
回到北京以后，我把旅行的照片整理好，做成了一本相册送给每个同学。虽然大家现在都在不同的城市工作，见面的机会越来越少，但是这次旅行让我们又找回了当年的感觉。我们约好了，明年夏天再一起去西藏。
今年春节，我们没有出去旅行，而是回到了奶奶住的小县城。除夕那天，全家人一起包饺子、贴春联，晚上围坐在一起看春节联欢晚会。小侄子最喜欢放鞭炮，每次点火都捂着耳朵跑得老远。奶奶做了一大桌子菜，有红烧鱼、糖醋排骨和她最拿手的炖鸡汤。
初二那天，我们去了城外的一座老寺庙。寺庙不大，但是香火很旺，院子里有一棵几百年的银杏树。奶奶说她小时候就常常来这里玩，那时候周围全是稻田，路也不好走。现在修了新的公路，开车二十分钟就到了，可是她说还是更怀念以前走路来的日子。
",

chinese_traditional = "
去年春天，我和家人一起去台灣東部旅行。我們從台北搭火車到花蓮，沿途經過許多小鎮和一望無際的海岸線。火車上的便當非常好吃，有排骨、滷蛋和青菜，我的弟弟一口氣吃了兩個。窗外的太平洋又藍又亮，讓人忍不住一直拍照。
到了花蓮以後，我們租了機車去太魯閣國家公園。峽谷的岩壁非常高，河水在谷底流得很急，聲音在山谷裡迴盪。我們走了一條很長的步道，途中看到好幾隻猴子在樹上跳來跳去。媽媽有點害怕，一直緊緊抓著爸爸的手臂，我們都笑她太緊張了。
晚上我們去逛夜市，吃了臭豆腐、蚵仔煎和珍珠奶茶。夜市裡人山人海，到處都是叫賣的聲音和食物的香味。爸爸在射氣球的攤位玩了好幾次，最後終於贏了一隻大熊娃娃，送給了妹妹。她高興得抱著熊走了一整個晚上，捨不得放下。
最後一天，我們一早起來去海邊看日出。天還沒亮，海風有點冷，大家擠在一起等待。當太陽慢慢從海平面升起來的時候，整個天空都變成了橘紅色，美得讓人說不出話。回家的路上，我們已經開始討論下一次要去哪裡旅行了。
暑假的時候，我們又去了南部的外婆家。外婆住在一個靠海的小漁村，每天早上都可以看到漁船回港，碼頭上擺滿了剛捕到的魚蝦。外婆會挑幾條最新鮮的魚，回家煮成香噴噴的魚湯。我和表哥常常在沙灘上撿貝殼，一玩就是一整個下午，曬得全身都黑了。
有一天晚上，村子裡舉辦廟會，街上掛滿了紅色的燈籠。我們看了布袋戲，吃了烤香腸和剉冰，還在廟前的廣場上放了天燈。外婆說，把願望寫在天燈上，神明就會聽見。我偷偷寫下希望明年還能再回來，然後看著天燈慢慢飛向滿天星星的夜空。
",

korean = "
지난여름 방학에 우리 가족은 외할머니가 사시는 시골 마을에 다녀왔습니다. 서울에서 기차를 타고 세 시간쯤 간 다음, 다시 버스로 갈아타고 한참을 달려야 했습니다. 창밖으로 푸른 논과 낮은 산들이 끝없이 펼쳐져 있었고, 동생은 가는 내내 창문에 얼굴을 붙이고 구경했습니다.
할머니 댁은 오래된 한옥으로, 마당에는 커다란 감나무와 장독대가 있었습니다. 할머니는 우리를 보자마자 반갑게 안아 주시고, 직접 만드신 식혜와 떡을 내오셨습니다. 저녁에는 마당에 평상을 펴고 온 가족이 함께 된장찌개와 나물, 그리고 갓 지은 밥을 먹었습니다.
다음 날 아침 일찍 할아버지를 따라 밭에 나가 고추와 옥수수를 땄습니다. 햇볕이 뜨거워서 금방 땀이 났지만, 할아버지께서 들려주시는 옛날이야기가 재미있어서 힘든 줄도 몰랐습니다. 오후에는 마을 앞 개울에서 사촌들과 물장구를 치며 놀았습니다.
떠나는 날 할머니는 우리 손에 감자와 참기름, 그리고 손수 담그신 김치를 가득 들려 주셨습니다. 버스가 출발할 때까지 할머니는 정류장에 서서 손을 흔드셨습니다. 그 모습을 보며 나는 다음 방학에도 꼭 다시 오겠다고 마음속으로 약속했습니다.
겨울 방학에는 다시 할머니 댁에 가서 김장을 도와드렸습니다. 마당에 배추를 산더미처럼 쌓아 놓고 온 동네 아주머니들이 모여 함께 양념을 버무렸습니다. 저는 무를 썰고 마늘을 까는 일을 맡았는데, 눈이 매워서 눈물이 계속 났습니다. 일이 끝나고 먹은 수육과 갓 담근 김치는 정말 꿀맛이었습니다.
저녁에는 사촌들과 함께 뒷산에 올라 눈썰매를 탔습니다. 비료 포대를 깔고 내려오는 것이었지만 어떤 썰매보다 빠르고 재미있었습니다. 집에 돌아오니 할머니께서 아궁이에 고구마를 구워 놓고 기다리고 계셨습니다. 따끈한 아랫목에 앉아 고구마를 먹으며 우리는 밤늦도록 이야기를 나누었습니다.
"
)
