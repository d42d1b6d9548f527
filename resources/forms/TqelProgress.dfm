object qelProgress: TqelProgress
  Left = 0
  Top = 0
  BorderStyle = bsNone
  ClientHeight = 101
  ClientWidth = 271
  Color = clBtnFace
  Position = poScreenCenter
  Scaled = False
  OnCreate = FormCreate
  OnHide = FormHide
  PixelsPerInch = 96
  TextHeight = 13
  object Panel1: TPanel
    Left = 0
    Top = 0
    Width = 271
    Height = 101
    Align = alClient
    BevelWidth = 2
    TabOrder = 0
    object LMessage: TLabel
      Left = 8
      Top = 15
      Width = 255
      Height = 13
      Alignment = taCenter
      AutoSize = False
    end
    object Bar: TProgressBar
      Left = 12
      Top = 36
      Width = 247
      Height = 16
      Step = 1
      TabOrder = 0
    end
    object CancelB: TButton
      Left = 98
      Top = 64
      Width = 75
      Height = 25
      Cancel = True
      Caption = 'Cancel'
      ModalResult = 2
      TabOrder = 1
      OnClick = CancelBClick
    end
  end
end
